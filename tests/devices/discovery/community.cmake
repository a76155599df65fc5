# The device-access table read from the registry under Wine.
if(KES_WINDOWS)
  kes_test(community_table_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/CommunityTableTest.cpp LIBS devices)
endif()
