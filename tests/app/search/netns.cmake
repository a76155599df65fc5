# The view's search as the program runs it (broadcast and directed broadcast) in a test network
# of its own, with the simulator in the servers' namespace; skipped where no namespace can be made.
if(KES_WINDOWS)
  # The view's search in the program's main frame and view manager.
  kes_netns_test(netns_search_tests 256 TIMEOUT 600
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/NetnsSearchTest.cpp ${KES_TEST_SUPPORT}/program_test.rc LIBS app)
  # The search harness names a multicast route status file; this test sends no multicast.
  target_compile_definitions(netns_search_tests PRIVATE KES_SEARCH_ROUTE_STATUS="/nonexistent")

  # The discovery benchmark over the test network (bench/discovery/netns_bench.sh runs it): a
  # program, not a test.
  add_executable(netns_discovery_bench ${PROJECT_SOURCE_DIR}/bench/discovery/NetnsDiscoveryBench.cpp
    ${KES_TEST_SUPPORT}/program_test.rc)
  target_include_directories(netns_discovery_bench PRIVATE ${KES_TEST_SUPPORT})
  target_link_libraries(netns_discovery_bench PRIVATE app GTest::gtest)
  target_compile_definitions(netns_discovery_bench PRIVATE KES_PRINTSIM_PATH="${KES_PRINTSIM_PATH}"
    KES_SEARCH_ROUTE_STATUS="/nonexistent")
  add_dependencies(netns_discovery_bench printsim)
endif()
