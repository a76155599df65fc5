# The link benchmark (bench/link): a program, not a test; bench/link/link_bench.sh starts its peers
# and runs it under Wine.
if(KES_WINDOWS)
  add_executable(link_bench ${PROJECT_SOURCE_DIR}/bench/link/LinkBench.cpp ${PROJECT_SOURCE_DIR}/res/ports.rc)
  target_include_directories(link_bench PRIVATE ${KES_TEST_SUPPORT} ${PROJECT_SOURCE_DIR}/tools/vspstub)
  target_link_libraries(link_bench PRIVATE ports base_core shlwapi ws2_32)
  target_compile_definitions(link_bench PRIVATE KES_VSPSTUB_DLL="$<TARGET_FILE:vspstub>")
  add_dependencies(link_bench vspstub)
endif()
