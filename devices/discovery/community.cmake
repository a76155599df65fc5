# The TCP/IP device-access table of the registry.
if(KES_WINDOWS)
  target_sources(devices PRIVATE ${CMAKE_CURRENT_LIST_DIR}/CommunityTable.cpp)
  target_link_libraries(devices PUBLIC framework)
endif()
