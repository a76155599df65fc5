# Platform-free parts of the virtual ports: device-map port numbers, the port log, dialog choices.
kes_test(ports_core_tests SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/SystemPortsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PortLogTest.cpp
  LIBS ports_core)
