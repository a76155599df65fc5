# Strings and arrays of the framework, in both builds.
kes_test(framework_core_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/CStringTest.cpp ${CMAKE_CURRENT_LIST_DIR}/ArraysTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CommandLineTest.cpp
  LIBS framework_core)
