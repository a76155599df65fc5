# The view manager and its two panes as real windows under Wine, in the program's own main frame
# with the application's view manager, on the real registry; some on the real search and the simulator.
if(KES_WINDOWS)
  kes_test(views_tests
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/ViewManagerLoadTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/ViewRowsTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/PanesTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/ViewsSearchTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/ViewTreeEditsTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/ListLayoutTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/ViewsTestApp.cpp
      ${KES_TEST_SUPPORT}/program_test.rc
    LIBS app)
  target_include_directories(views_tests PRIVATE ${PROJECT_SOURCE_DIR}/tools/vspstub)
  # Virtual ports made through the port table on the stand-in control.
  target_compile_definitions(views_tests PRIVATE KES_VSPSTUB_DLL="$<TARGET_FILE:vspstub>")
  add_dependencies(views_tests vspstub)
  # The real search against the simulator on loopback, on a discovery port of this build tree.
  target_compile_definitions(views_tests PRIVATE KES_PRINTSIM_PATH="${KES_PRINTSIM_PATH}"
    KES_SEARCH_ROUTE_STATUS="none" KES_SEARCH_PORTS=${KES_TEST_PORT_BASE})
  add_dependencies(views_tests printsim)
  # The sort marker is read from the screen, which other tests' windows would cover.
  set_tests_properties(views_tests PROPERTIES RUN_SERIAL TRUE)
endif()
