# SNMP transports: serial cable against a scripted device and IPX address texts (both builds),
# UDP and IPX sockets under Wine.
kes_test(snmp_transport_serial_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SerialTransportTest.cpp ${CMAKE_CURRENT_LIST_DIR}/SerialSessionTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/IpxEntityTextTest.cpp
  LIBS snmp_core)
if(KES_WINDOWS)
  target_link_libraries(snmp_transport_serial_tests PRIVATE snmp)

  # A datagram echo at 127.0.161.2:161 plays the agent.
  set(_echo_dir ${CMAKE_CURRENT_BINARY_DIR}/snmp_udp_echo)
  add_test(NAME snmp_udp_echo_start
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/udp_echo.sh start ${_echo_dir} 127.0.161.2)
  add_test(NAME snmp_udp_echo_stop
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/udp_echo.sh stop ${_echo_dir} 127.0.161.2)
  set_tests_properties(snmp_udp_echo_start PROPERTIES FIXTURES_SETUP snmp_udp_echo TIMEOUT 120)
  set_tests_properties(snmp_udp_echo_stop PROPERTIES FIXTURES_CLEANUP snmp_udp_echo TIMEOUT 30)
  kes_test(snmp_transport_udp_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/UdpTransportTest.cpp
    LIBS snmp TIMEOUT 120)
  # The trap port 162 is bound on every address: one such test at a time.
  set_tests_properties(snmp_transport_udp_tests PROPERTIES
    FIXTURES_REQUIRED snmp_udp_echo RESOURCE_LOCK snmp_udp_162)
endif()
# The COM-port code of the serial transport on a socat pseudo-terminal pair that serial_pty.sh
# maps into the test prefix as COM12 (the port) and COM13 (the test's far end).
if(KES_WINDOWS)
  set(_pty_dir ${CMAKE_CURRENT_BINARY_DIR}/snmp_serial_pty)
  add_test(NAME snmp_serial_pty_start
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/serial_pty.sh start ${_pty_dir} 12 13)
  add_test(NAME snmp_serial_pty_stop
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/serial_pty.sh stop ${_pty_dir} 12 13)
  set_tests_properties(snmp_serial_pty_start PROPERTIES FIXTURES_SETUP snmp_serial_pty TIMEOUT 60)
  set_tests_properties(snmp_serial_pty_stop PROPERTIES FIXTURES_CLEANUP snmp_serial_pty TIMEOUT 60)
  kes_test(snmp_serial_port_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/SerialPortWin32Test.cpp LIBS snmp
    ENV KES_SERIAL_PORT=COM12 KES_SERIAL_PEER=COM13 KES_SERIAL_DIR=${_pty_dir} TIMEOUT 180)
  set_tests_properties(snmp_serial_port_tests PROPERTIES FIXTURES_REQUIRED snmp_serial_pty)
endif()
