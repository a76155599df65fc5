# Platform-free parts of the virtual ports: device-map port numbers, the port log, dialog choices.
kes_test(ports_core_tests SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/SystemPortsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PortLogTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PortDialogLogicTest.cpp
  LIBS ports_core)
