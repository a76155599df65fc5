# The add, advanced and delete port dialogs: their choices (platform-free) and their windows.
target_sources(ports_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/PortDialogLogic.cpp)
if(KES_WINDOWS)
  target_sources(ports PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/AddVirtualPortDlg.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PortAdvancedDlg.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DeleteVirtualPortDlg.cpp)
  target_link_libraries(ports PUBLIC framework)
endif()
