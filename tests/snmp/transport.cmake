# SNMP transports: serial cable against a scripted device and IPX address texts (both builds),
# UDP and IPX sockets under Wine.
kes_test(snmp_transport_serial_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SerialTransportTest.cpp ${CMAKE_CURRENT_LIST_DIR}/IpxEntityTextTest.cpp
  LIBS snmp_core)
if(KES_WINDOWS)
  target_link_libraries(snmp_transport_serial_tests PRIVATE snmp)
endif()
if(KES_WINDOWS)
  # Binds the trap port 162 on every address, and a stand-in agent at port 161 (which Wine
  # binds on the whole loopback interface): one such test at a time.
  kes_test(snmp_transport_udp_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/UdpTransportTest.cpp
    LIBS snmp TIMEOUT 120)
  set_tests_properties(snmp_transport_udp_tests PROPERTIES RESOURCE_LOCK "snmp_udp_161;snmp_udp_162")
endif()
