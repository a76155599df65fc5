# The "Please Wait" window and its wait, on real windows under the X display.
if(KES_WINDOWS)
  kes_test(please_wait_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/PleaseWaitTest.cpp ${PROJECT_SOURCE_DIR}/tests/devices/devices_test.rc
    LIBS devices)
endif()
