# A virtual port end to end: the table, the port thread and its status window hosting the stand-in
# control, and the window's link to ser2net serving pseudo-terminals on 127.0.93.2 (raw and telnet
# RFC 2217, see link_peers.sh for its ports), the peers started and stopped around the test.
if(KES_WINDOWS)
  set(_e2e_peers_dir ${CMAKE_CURRENT_BINARY_DIR}/port_e2e_peers)
  set(_e2e_peers_ip 127.0.93.2)
  add_test(NAME port_e2e_peers_start
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/link_peers.sh start ${_e2e_peers_dir} ${_e2e_peers_ip})
  add_test(NAME port_e2e_peers_stop
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/link_peers.sh stop ${_e2e_peers_dir} ${_e2e_peers_ip})
  set_tests_properties(port_e2e_peers_start PROPERTIES FIXTURES_SETUP port_e2e_peers TIMEOUT 60)
  set_tests_properties(port_e2e_peers_stop PROPERTIES FIXTURES_CLEANUP port_e2e_peers TIMEOUT 60)
  kes_test(port_e2e_tests SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/PortEndToEndTest.cpp
    ${PROJECT_SOURCE_DIR}/res/ports.rc
    LIBS ports shlwapi ws2_32 TIMEOUT 300)
  target_include_directories(port_e2e_tests PRIVATE ${PROJECT_SOURCE_DIR}/tools/vspstub)
  target_link_libraries(port_e2e_tests PRIVATE base_core)
  target_compile_definitions(port_e2e_tests PRIVATE
    KES_VSPSTUB_DLL="$<TARGET_FILE:vspstub>" KES_E2E_PEERS_IP="${_e2e_peers_ip}")
  add_dependencies(port_e2e_tests vspstub)
  set_tests_properties(port_e2e_tests PROPERTIES FIXTURES_REQUIRED port_e2e_peers)
endif()
