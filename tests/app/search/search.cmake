# The view's search as the program runs it under Wine: the search thread in the program's main
# frame and view manager (the app library and the program's resources), the real message loop and
# the print-server simulator.
# The multicast group is routed to the loopback interface around the tests that use it; the
# request-layer tests' SNMP agent (net-snmp's, on 127.0.201.1) answers for one simulated server.
if(KES_WINDOWS)
  set(_search_route_status ${CMAKE_CURRENT_BINARY_DIR}/search_multicast_route.status)
  add_test(NAME search_multicast_route_setup
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/search_multicast_route.sh add ${_search_route_status})
  add_test(NAME search_multicast_route_cleanup
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/search_multicast_route.sh del ${_search_route_status})
  set_tests_properties(search_multicast_route_setup PROPERTIES FIXTURES_SETUP search_multicast_route)
  set_tests_properties(search_multicast_route_cleanup PROPERTIES FIXTURES_CLEANUP search_multicast_route)

  foreach(_search_test search_list_tests search_scale_tests)
    if(_search_test STREQUAL search_list_tests)
      set(_search_source SearchListTest.cpp)
    else()
      set(_search_source SearchScaleTest.cpp)
    endif()
    kes_test(${_search_test}
      SOURCES ${CMAKE_CURRENT_LIST_DIR}/${_search_source} ${KES_TEST_SUPPORT}/program_test.rc
      LIBS app TIMEOUT 600)
    target_compile_definitions(${_search_test} PRIVATE KES_PRINTSIM_PATH="${KES_PRINTSIM_PATH}"
      KES_SEARCH_ROUTE_STATUS="${_search_route_status}" KES_SEARCH_PORTS=${KES_TEST_PORT_BASE})
    add_dependencies(${_search_test} printsim snmpreq_agent)
    set_tests_properties(${_search_test} PROPERTIES FIXTURES_REQUIRED "search_multicast_route;snmpreq_agent")
  endforeach()

  # The discovery benchmark (bench/discovery): a program, not a test; run it with scripts/wine-run.
  add_executable(discovery_bench ${PROJECT_SOURCE_DIR}/bench/discovery/DiscoveryBench.cpp
    ${KES_TEST_SUPPORT}/program_test.rc)
  target_include_directories(discovery_bench PRIVATE ${KES_TEST_SUPPORT})
  target_link_libraries(discovery_bench PRIVATE app GTest::gtest)
  target_compile_definitions(discovery_bench PRIVATE KES_PRINTSIM_PATH="${KES_PRINTSIM_PATH}"
    KES_SEARCH_ROUTE_STATUS="${_search_route_status}" KES_SEARCH_PORTS=${KES_TEST_PORT_BASE})
  add_dependencies(discovery_bench printsim)
endif()
