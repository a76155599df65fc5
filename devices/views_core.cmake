# Display-filter pattern match and the forms of search-list entries (platform-free).
target_sources(devices_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Wildcard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ViewSearchEntry.cpp)
