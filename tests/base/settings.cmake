# The platform-free settings records, in both builds.
kes_test(settings_records_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/SettingsRecordsTest.cpp LIBS base_core)
