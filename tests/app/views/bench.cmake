# The device list benchmark (bench/views): a Windows program on the simulator, not a test.
if(KES_WINDOWS)
  string(MD5 _views_hash "${CMAKE_BINARY_DIR}")
  string(SUBSTRING "${_views_hash}" 0 4 _views_hex)
  math(EXPR _views_ports "31000 + (0x${_views_hex} % 99) * 10")
  add_executable(views_bench ${PROJECT_SOURCE_DIR}/bench/views/ViewListBench.cpp ${KES_TEST_SUPPORT}/views_test.rc)
  target_include_directories(views_bench PRIVATE ${KES_TEST_SUPPORT})
  target_link_libraries(views_bench PRIVATE app GTest::gtest)
  target_compile_definitions(views_bench PRIVATE KES_PRINTSIM_PATH="${KES_PRINTSIM_PATH}"
    KES_SEARCH_ROUTE_STATUS="none" KES_SEARCH_PORTS=${_views_ports})
  add_dependencies(views_bench printsim)
endif()
