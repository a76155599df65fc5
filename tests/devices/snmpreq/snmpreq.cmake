# The SNMP request layer: OID and variable values (both builds), and the session under Wine
# against net-snmp's agent on 127.0.201.1:161 and the scripted agent of the tests on
# 127.0.201.2:161 (answers from elsewhere come from 127.0.201.3; 127.0.201.4:161 reads and
# never answers); snmpreq_agent.sh starts and stops both around the tests.
kes_test(snmpreq_value_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SnmpRequestValuesTest.cpp
  LIBS devices_core)
if(KES_WINDOWS)
  set(_snmpreq_agent 127.0.201.1)
  set(_snmpreq_scripted 127.0.201.2)
  set(_snmpreq_dir ${CMAKE_CURRENT_BINARY_DIR}/snmpreq_agent)
  add_test(NAME snmpreq_agent_start
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/snmpreq_agent.sh start ${_snmpreq_dir} ${_snmpreq_agent}
      ${KES_SNMPREQ_AGENT_PATH} ${_snmpreq_scripted} 127.0.201.3 127.0.201.4)
  add_test(NAME snmpreq_agent_stop
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/snmpreq_agent.sh stop ${_snmpreq_dir} ${_snmpreq_agent})
  set_tests_properties(snmpreq_agent_start PROPERTIES FIXTURES_SETUP snmpreq_agent TIMEOUT 120)
  set_tests_properties(snmpreq_agent_stop PROPERTIES FIXTURES_CLEANUP snmpreq_agent TIMEOUT 60)
  kes_test(snmpreq_session_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/SnmpSessionTest.cpp
    LIBS devices
    ENV KES_SNMPREQ_AGENT=${_snmpreq_agent} KES_SNMPREQ_SCRIPTED=${_snmpreq_scripted} TIMEOUT 240)
  set_tests_properties(snmpreq_session_tests PROPERTIES FIXTURES_REQUIRED snmpreq_agent)
  add_dependencies(snmpreq_session_tests snmpreq_agent)
endif()
# Extended device information: the requests and how answers fill a record (both builds), and
# the reading end to end under Wine against the same agent, on a search thread with a silent
# "Please Wait" window.
kes_test(snmpreq_extended_core_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ExtendedInfoCoreTest.cpp
  LIBS devices_core base_core)
if(KES_WINDOWS)
  kes_test(snmpreq_extended_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ExtendedInfoTest.cpp ${CMAKE_CURRENT_LIST_DIR}/snmpreq_test.rc
    LIBS devices base_core
    ENV KES_SNMPREQ_AGENT=${_snmpreq_agent} TIMEOUT 240)
  set_tests_properties(snmpreq_extended_tests PROPERTIES FIXTURES_REQUIRED snmpreq_agent)
endif()
