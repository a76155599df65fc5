# Settings and branding: names, defaults and the process-wide records (platform-free), and
# their loading from the branding file and the registry.
target_sources(app_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/SettingsRecords.cpp)
target_link_libraries(app_core PUBLIC framework_core)
if(KES_WINDOWS)
  target_sources(app PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Settings.cpp)
  target_link_libraries(app PUBLIC framework devices)
endif()
