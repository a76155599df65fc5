# Loading the settings and the branding from the branding file and the registry.
if(KES_WINDOWS)
  target_sources(app PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Settings.cpp)
  target_link_libraries(app PUBLIC framework base_core devices)
endif()
