# Datagrams under Wine in a test network of their own (kes_netns_test, cmake/KesTest.cmake), with
# the simulator in the servers' namespace; skipped where no namespace can be made.
if(KES_WINDOWS)
  kes_netns_test(netns_datagram_tests 8 TIMEOUT 300
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/NetnsDatagramTest.cpp ${PROJECT_SOURCE_DIR}/tests/devices/devices_test.rc)
endif()
