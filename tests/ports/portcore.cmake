# Platform-free parts of the virtual ports: device-map port numbers, the port log, dialog choices,
# and the link's logic with a stand-in transport.
kes_test(ports_core_tests SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/SystemPortsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PortLogTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PortDialogLogicTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TcpLinkCoreTest.cpp
  LIBS ports_core)
