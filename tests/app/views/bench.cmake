# The device list benchmark (bench/views): a Windows program on the simulator, not a test.
if(KES_WINDOWS)
  add_executable(views_bench ${PROJECT_SOURCE_DIR}/bench/views/ViewListBench.cpp ${KES_TEST_SUPPORT}/program_test.rc)
  target_include_directories(views_bench PRIVATE ${KES_TEST_SUPPORT})
  target_link_libraries(views_bench PRIVATE app GTest::gtest)
  target_compile_definitions(views_bench PRIVATE KES_PRINTSIM_PATH="${KES_PRINTSIM_PATH}"
    KES_SEARCH_ROUTE_STATUS="none" KES_SEARCH_PORTS=${KES_TEST_PORT_BASE})
  add_dependencies(views_bench printsim)
endif()
