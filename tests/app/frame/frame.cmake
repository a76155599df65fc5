# The main frame as a real window in the test's process, with the program's resources.
if(KES_WINDOWS)
  kes_test(app_frame_gui SOURCES ${CMAKE_CURRENT_LIST_DIR}/FrameGuiTest.cpp ${PROJECT_SOURCE_DIR}/res/Kestrune.rc LIBS app)
  set_tests_properties(app_frame_gui PROPERTIES RESOURCE_LOCK kestrune_exe)
endif()
