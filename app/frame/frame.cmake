# The main frame: its bars, tray icon, hideable splitter and lockable status bar; its rules
# that need no window are platform-free.
target_sources(app_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/FrameRules.cpp)
target_link_libraries(app_core PUBLIC base_core framework_core)
if(KES_WINDOWS)
  target_sources(app PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/LockStatusBar.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainFrame.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainFrameBars.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainFrameTray.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainFrameViews.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SplitterHideWnd.cpp)
  target_link_libraries(app PUBLIC framework base_core shell32)
endif()
