# Display-filter pattern match, search-list entry forms, a view's settings in memory.
kes_test(view_wildcard_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/WildcardTest.cpp ${CMAKE_CURRENT_LIST_DIR}/ViewSearchEntryTest.cpp
  LIBS devices_core)
kes_test(view_definition_core_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ViewDefinitionCoreTest.cpp
  LIBS devices_core)
kes_fuzzer(view_text_fuzzer SOURCES ${CMAKE_CURRENT_LIST_DIR}/ViewTextFuzz.cpp LIBS devices_core
  SEEDS ${CMAKE_CURRENT_LIST_DIR}/seeds)
