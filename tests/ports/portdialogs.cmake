# The add, advanced and delete port dialogs as windows, driven by a second thread.
if(KES_WINDOWS)
  kes_test(port_dialogs_tests SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/PortDialogsTest.cpp
    ${PROJECT_SOURCE_DIR}/res/ports.rc
    LIBS ports shlwapi)
endif()
