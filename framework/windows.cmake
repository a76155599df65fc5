# Windows part of the framework: windows, dialogs, controls, drawing, threads, the application
# object, settings and command routing; framework_main holds WinMain for programs only.
if(KES_WINDOWS)
  target_sources(framework PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/CmdTarget.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CommonControls.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ControlBars.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CStringWin.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Dialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DocTemplate.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Document.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Frame.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Gdi.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GdiObjects.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ImageList.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Menu.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Profile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PropertySheet.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RegistryKey.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Splitter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TextMeasure.cpp
    ${CMAKE_CURRENT_LIST_DIR}/View.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WinApp.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WinThread.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Wnd.cpp)
  target_link_libraries(framework PUBLIC comctl32 comdlg32 gdi32 user32 advapi32 shell32 ole32)
  # An object library, so that the linker always takes WinMain, which the C run time asks for.
  add_library(framework_main OBJECT ${CMAKE_CURRENT_LIST_DIR}/WinMain.cpp)
  target_link_libraries(framework_main PUBLIC framework)
endif()
