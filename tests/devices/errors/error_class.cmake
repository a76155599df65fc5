# Message and caption of error reports, by error class.
kes_test(error_class_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/ErrorClassTest.cpp LIBS devices_core)
