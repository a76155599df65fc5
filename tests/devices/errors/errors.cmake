# The error box and the error log under Wine: once with "Log" on at the first report, once off.
if(KES_WINDOWS)
  set(_src ${CMAKE_CURRENT_LIST_DIR}/ErrorReportTest.cpp ${PROJECT_SOURCE_DIR}/tests/devices/devices_test.rc)
  kes_test(error_report_tests SOURCES ${_src} LIBS devices)
  kes_test(error_report_nolog_tests SOURCES ${_src} LIBS devices)
  target_compile_definitions(error_report_nolog_tests PRIVATE KES_LOG_OFF_AT_START)
endif()
