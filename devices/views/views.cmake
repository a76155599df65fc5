# The view tree in the registry, key tree moves, and reading and saving a view's settings
# (Windows: registry functions, the application's profile, tree controls).
if(KES_WINDOWS)
  target_sources(devices PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/RegistryMove.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ViewNode.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ViewDefinitionStore.cpp)
  target_link_libraries(devices PUBLIC framework comctl32 advapi32)
endif()
