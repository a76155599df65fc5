# The SNMP library against net-snmp: snmpd on 127.0.161.1:161 (started and stopped around the
# test by peer_agent.sh), snmpget and snmptrap run on the host from inside the Wine test; and
# natively, messages captured from net-snmp decoded and encoded again byte for byte.
if(KES_WINDOWS)
  set(_agent 127.0.161.1)
  set(_agent_dir ${CMAKE_CURRENT_BINARY_DIR}/snmp_peer_agent)
  add_test(NAME snmp_peer_agent_start
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/peer_agent.sh start ${_agent_dir} ${_agent})
  add_test(NAME snmp_peer_agent_stop
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/peer_agent.sh stop ${_agent_dir} ${_agent})
  set_tests_properties(snmp_peer_agent_start PROPERTIES FIXTURES_SETUP snmp_peer_agent TIMEOUT 120)
  set_tests_properties(snmp_peer_agent_stop PROPERTIES FIXTURES_CLEANUP snmp_peer_agent TIMEOUT 60)
  kes_test(snmp_peer_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/SnmpPeerTest.cpp LIBS snmp
    ENV KES_SNMP_AGENT=${_agent} KES_SNMP_SCRATCH=${_agent_dir} TIMEOUT 240)
  set_tests_properties(snmp_peer_tests PROPERTIES
    FIXTURES_REQUIRED snmp_peer_agent RESOURCE_LOCK snmp_udp_162)
endif()
kes_test(snmp_peer_wire_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/SnmpWireCodecTest.cpp
  LIBS snmp_core)
target_compile_definitions(snmp_peer_wire_tests PRIVATE KES_SNMP_SEEDS="${CMAKE_CURRENT_LIST_DIR}/seeds")
if(KES_WINDOWS)
  target_link_libraries(snmp_peer_wire_tests PRIVATE snmp)
endif()
