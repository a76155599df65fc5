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
      ${KES_TEST_SUPPORT}/views_test.rc
    LIBS app)
  target_include_directories(views_tests PRIVATE ${PROJECT_SOURCE_DIR}/tools/vspstub)
  # Virtual ports made through the port table on the stand-in control.
  target_compile_definitions(views_tests PRIVATE KES_VSPSTUB_DLL="$<TARGET_FILE:vspstub>")
  add_dependencies(views_tests vspstub)
  # The real search against the simulator on loopback, on a discovery port of this build tree.
  string(MD5 _views_tests_hash "${CMAKE_BINARY_DIR}")
  string(SUBSTRING "${_views_tests_hash}" 0 4 _views_tests_hex)
  math(EXPR _views_tests_ports "31000 + (0x${_views_tests_hex} % 99) * 10")
  target_compile_definitions(views_tests PRIVATE KES_PRINTSIM_PATH="${KES_PRINTSIM_PATH}"
    KES_SEARCH_ROUTE_STATUS="none" KES_SEARCH_PORTS=${_views_tests_ports})
  add_dependencies(views_tests printsim)
  # The sort marker is read from the screen, which other tests' windows would cover.
  set_tests_properties(views_tests PROPERTIES RUN_SERIAL TRUE)
endif()
