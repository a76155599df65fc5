# Display-filter pattern match and search-list entry forms.
kes_test(view_wildcard_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/WildcardTest.cpp ${CMAKE_CURRENT_LIST_DIR}/ViewSearchEntryTest.cpp
  LIBS devices_core)
