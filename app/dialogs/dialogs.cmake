# The small dialogs: About, start-up options, network information, search, specify a device,
# the hyperlink static, Select a View and New Folder.
if(KES_WINDOWS)
  target_sources(app PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/AboutDlg.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NetworkInfoDlg.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NewFolderDlg.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SearchDlg.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SelectViewDlg.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AddressEntryDlg.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AddressEntryLogic.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StartupOptionsDlg.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StaticLink.cpp)
  target_link_libraries(app PUBLIC framework base devices comdlg32 shell32 ws2_32 advapi32)
endif()
