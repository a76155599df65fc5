# The view tree in the registry and the definition of a view (Windows: registry functions).
if(KES_WINDOWS)
  target_sources(devices PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/RegistryMove.cpp)
  target_link_libraries(devices PUBLIC advapi32)
endif()
