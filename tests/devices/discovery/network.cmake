# Datagram sockets and the network probe on Windows Sockets under Wine, on loopback.
if(KES_WINDOWS)
  kes_test(datagram_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/DatagramTest.cpp ${PROJECT_SOURCE_DIR}/tests/devices/devices_test.rc
    LIBS devices)
endif()
