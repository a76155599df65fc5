# The strict IPv4 text check.
kes_test(dotted_quad_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/DottedQuadTest.cpp LIBS devices_core)
