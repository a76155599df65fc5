# A user's first hour in Kestrune.exe end to end, in a test network of its own (netns_run.sh: the
# program and its wineserver in the searcher's namespace, the simulator, snmpd, ser2net and socat
# in the servers'); skipped with code 77 where no namespace can be made.
if(KES_WINDOWS)
  add_executable(app_journey_gui ${CMAKE_CURRENT_LIST_DIR}/JourneyGuiTest.cpp)
  target_link_libraries(app_journey_gui PRIVATE comctl32 shell32 ws2_32 GTest::gmock GTest::gtest_main)
  target_include_directories(app_journey_gui PRIVATE ${KES_TEST_SUPPORT} ${PROJECT_SOURCE_DIR}/base
    ${PROJECT_SOURCE_DIR}/framework ${PROJECT_SOURCE_DIR}/res ${PROJECT_SOURCE_DIR}/tools/vspstub)
  target_compile_definitions(app_journey_gui PRIVATE KESTRUNE_EXE="$<TARGET_FILE:Kestrune>"
    KES_VSPSTUB_DLL="$<TARGET_FILE:vspstub>" KES_PRINTSIM_PATH="${KES_PRINTSIM_PATH}")
  add_dependencies(app_journey_gui Kestrune vspstub printsim)
  # 24 server addresses: the journey's 20 and the late ones of the build-state test.
  add_test(NAME app_journey_gui
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/support/netns_run.sh
      ${CMAKE_BINARY_DIR}/netns-prefix-app_journey_gui 24
      bash ${CMAKE_CURRENT_LIST_DIR}/journey_peers.sh ${CMAKE_CURRENT_BINARY_DIR}/journey_peers
      ${PROJECT_SOURCE_DIR}/scripts/wine-run $<TARGET_FILE:app_journey_gui>)
  set_tests_properties(app_journey_gui PROPERTIES TIMEOUT 400 SKIP_RETURN_CODE 77 LABELS netns
    RESOURCE_LOCK kestrune_exe)
endif()
