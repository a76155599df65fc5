# Test helpers: one CTest entry per test executable (gtest lists its own cases), and fuzz targets.
#
# kes_test(<name> SOURCES ... [LIBS ...] [ENV VAR=value ...] [TIMEOUT s])
#   Windows build: runs under Wine through the crosscompiling emulator.
#   Native build: runs under AddressSanitizer and UndefinedBehaviorSanitizer.
# The shared test-support headers (message pumps, sockets start-up, peers, window shots).
set(KES_TEST_SUPPORT ${PROJECT_SOURCE_DIR}/tests/support)

function(kes_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${KES_TEST_SUPPORT})
  add_test(NAME ${name} COMMAND ${name})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT})
  if(T_ENV)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${T_ENV}")
  endif()
endfunction()

# kes_fuzzer(<name> SOURCES ... [LIBS ...] [SEEDS dir])
#   Native clang build only: a libFuzzer target that CTest runs for a bounded time.
#   Any crash, leak or sanitizer report fails the test.
set(KES_FUZZ_SECONDS 30 CACHE STRING "Seconds each fuzz target runs in the test suite")
function(kes_fuzzer name)
  if(NOT KES_FUZZ)
    return()
  endif()
  cmake_parse_arguments(F "" "SEEDS" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_include_directories(${name} PRIVATE ${KES_TEST_SUPPORT})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set(corpus ${CMAKE_CURRENT_BINARY_DIR}/${name}.corpus)
  set(args -max_total_time=${KES_FUZZ_SECONDS} -timeout=10 -rss_limit_mb=2048 -print_final_stats=1)
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=1
      sh -c "mkdir -p '${corpus}' && exec \"$0\" \"$@\"" $<TARGET_FILE:${name}> ${args} ${corpus} ${F_SEEDS})
  math(EXPR t "${KES_FUZZ_SECONDS} + 120")
  set_tests_properties(${name} PROPERTIES TIMEOUT ${t} LABELS fuzz)
endfunction()

# kes_netns_test(<name> <hosts> TIMEOUT s SOURCES ... [LIBS ...]); LIBS default: devices.
# A Windows test run under Wine in a test network of its own: it runs through netns_run.sh (two
# namespaces joined by a veth pair, a wineserver of its own prefix inside); skipped (77) where no
# namespace can be made.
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
