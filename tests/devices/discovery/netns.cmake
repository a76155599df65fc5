# Broadcast and directed-broadcast discovery under Wine in a test network of their own: each test
# runs through netns_run.sh (two namespaces joined by a veth pair, a wineserver of its own prefix
# inside), with the simulator in the servers' namespace; skipped where no namespace can be made.
# kes_netns_test(<name> <hosts> TIMEOUT s SOURCES ... [LIBS ...]); LIBS default: devices.
if(KES_WINDOWS)
  function(kes_netns_test name hosts)
    cmake_parse_arguments(N "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
    if(NOT N_LIBS)
      set(N_LIBS devices)
    endif()
    add_executable(${name} ${N_SOURCES})
    target_link_libraries(${name} PRIVATE ${N_LIBS} GTest::gmock GTest::gtest_main)
    target_include_directories(${name} PRIVATE ${KES_TEST_SUPPORT})
    target_compile_definitions(${name} PRIVATE KES_PRINTSIM_PATH="${KES_PRINTSIM_PATH}")
    add_dependencies(${name} printsim)
    add_test(NAME ${name}
      COMMAND bash ${KES_TEST_SUPPORT}/netns_run.sh ${CMAKE_BINARY_DIR}/netns-prefix-${name} ${hosts}
        ${PROJECT_SOURCE_DIR}/scripts/wine-run $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${N_TIMEOUT} SKIP_RETURN_CODE 77 LABELS netns)
  endfunction()

  kes_netns_test(netns_datagram_tests 8 TIMEOUT 300
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/NetnsDatagramTest.cpp ${PROJECT_SOURCE_DIR}/tests/devices/devices_test.rc)
  # The view's search in the program's main frame and view manager.
  kes_netns_test(netns_search_tests 256 TIMEOUT 600
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/NetnsSearchTest.cpp ${KES_TEST_SUPPORT}/search_test.rc LIBS app)
  # The search harness names a multicast route status file; this test sends no multicast.
  target_compile_definitions(netns_search_tests PRIVATE KES_SEARCH_ROUTE_STATUS="/nonexistent")

  # The discovery benchmark over the test network (bench/discovery/netns_bench.sh runs it): a
  # program, not a test.
  add_executable(netns_discovery_bench ${PROJECT_SOURCE_DIR}/bench/discovery/NetnsDiscoveryBench.cpp
    ${KES_TEST_SUPPORT}/search_test.rc)
  target_include_directories(netns_discovery_bench PRIVATE ${KES_TEST_SUPPORT})
  target_link_libraries(netns_discovery_bench PRIVATE app GTest::gtest)
  target_compile_definitions(netns_discovery_bench PRIVATE KES_PRINTSIM_PATH="${KES_PRINTSIM_PATH}"
    KES_SEARCH_ROUTE_STATUS="/nonexistent")
  add_dependencies(netns_discovery_bench printsim)
endif()
