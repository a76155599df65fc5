# The command line and the import rules of start-up, natively and under Wine.
kes_test(app_startup_rules SOURCES ${CMAKE_CURRENT_LIST_DIR}/StartupRulesTest.cpp LIBS app_core)
