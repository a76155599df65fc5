# The view tree and view definitions on the real registry, under Wine.
if(KES_WINDOWS)
  kes_test(view_registry_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/RegistryMoveTest.cpp
    LIBS devices)
endif()
