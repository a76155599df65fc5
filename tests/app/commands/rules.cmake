# The command table, update rules and command texts, natively and under Wine.
kes_test(app_command_rules SOURCES ${CMAKE_CURRENT_LIST_DIR}/CommandRulesTest.cpp LIBS app_core)
# The resources and the application's commands as real windows under Wine.
if(KES_WINDOWS)
  kes_test(commands_gui SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/CommandsGuiTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CommandsFrameTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/commands_test.rc
    LIBS app)
  target_include_directories(commands_gui PRIVATE ${PROJECT_SOURCE_DIR}/tests/app/views)
  set_tests_properties(commands_gui PROPERTIES RUN_SERIAL TRUE)
endif()
