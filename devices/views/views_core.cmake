# Display-filter pattern match, the forms of search-list entries, a view's settings in memory and
# the seam through which views get their device collections (platform-free).
target_sources(devices_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Wildcard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ViewSearchEntry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ViewDefinition.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ViewCollection.cpp)
target_link_libraries(devices_core PUBLIC framework_core)
