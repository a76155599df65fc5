# Discovery over our datagram functions and the Please Wait wait, against the print-server
# simulator started as a Linux process from under Wine, on loopback.
if(KES_WINDOWS)
  kes_test(datagram_sim_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/DatagramSimTest.cpp ${PROJECT_SOURCE_DIR}/tests/devices/devices_test.rc
    LIBS devices TIMEOUT 300)
  target_compile_definitions(datagram_sim_tests PRIVATE KES_PRINTSIM_PATH="${KES_PRINTSIM_PATH}")
  add_dependencies(datagram_sim_tests printsim)
endif()
