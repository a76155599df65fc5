# The view tree and view definitions on the real registry and a real tree control, under Wine.
if(KES_WINDOWS)
  kes_test(view_registry_tests
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/RegistryMoveTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/ViewNodeTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/ViewDefinitionStoreTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/ViewTestApp.cpp
    LIBS devices)
endif()
