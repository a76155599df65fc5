# The command table, update rules and command texts, natively and under Wine.
kes_test(app_command_rules SOURCES ${CMAKE_CURRENT_LIST_DIR}/CommandRulesTest.cpp LIBS app_core)
# The resources and the application's commands as real windows under Wine.
if(KES_WINDOWS)
  kes_test(commands_gui SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/CommandsGuiTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CommandsFrameTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CommandStopsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CommandsTestApp.cpp
    ${CMAKE_CURRENT_LIST_DIR}/commands_test.rc
    LIBS app)
  # The shell's starts are seen by the recording program, registered as http and mailto handler.
  target_compile_definitions(commands_gui PRIVATE KES_SHELL_RECORDER_EXE="$<TARGET_FILE:shell_recorder>")
  add_dependencies(commands_gui shell_recorder)
  set_tests_properties(commands_gui PROPERTIES RUN_SERIAL TRUE)
endif()
# The virtual-port commands with the stand-in control and a real port table.
if(KES_WINDOWS)
  kes_test(commands_ports_gui SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/PortCommandsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ports_test.rc
    LIBS app)
  target_include_directories(commands_ports_gui PRIVATE ${PROJECT_SOURCE_DIR}/tools/vspstub)
  target_compile_definitions(commands_ports_gui PRIVATE KES_VSPSTUB_DLL="$<TARGET_FILE:vspstub>")
  add_dependencies(commands_ports_gui vspstub)
endif()
