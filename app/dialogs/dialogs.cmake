# The small dialogs: start-up options, network information, search, specify a device, and the
# hyperlink static.
if(KES_WINDOWS)
  target_sources(app PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/NetworkInfoDlg.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProgramPath.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SearchDlg.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SpecifyDeviceDlg.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SpecifyDeviceLogic.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StartupOptionsDlg.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StaticLink.cpp)
  target_link_libraries(app PUBLIC framework base_core devices comdlg32 shell32 ws2_32 advapi32)
endif()
