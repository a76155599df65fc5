# The device search under Wine: the search thread, the real message loop and the print-server simulator.
if(KES_WINDOWS)
  kes_test(search_list_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/SearchListTest.cpp ${CMAKE_CURRENT_LIST_DIR}/search_test.rc
    LIBS devices TIMEOUT 600)
  target_compile_definitions(search_list_tests PRIVATE KES_PRINTSIM_PATH="${KES_PRINTSIM_PATH}")
  add_dependencies(search_list_tests printsim)
endif()
