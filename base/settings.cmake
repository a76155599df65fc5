# Settings names, defaults and the process-wide records, and the status masks that the records'
# error levels are computed with.
target_sources(base_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SettingsRecords.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StatusIconMasks.cpp)
target_link_libraries(base_core PUBLIC framework_core)
