# The small dialogs, Select a View and New Folder as real windows under Wine, driven by a second
# thread, against the real registry; and a module carrying the hand pointer for the link tests.
if(KES_WINDOWS)
  add_library(link_cursor SHARED ${PROJECT_SOURCE_DIR}/cmake/empty.cpp ${CMAKE_CURRENT_LIST_DIR}/link_cursor.rc)
  set_target_properties(link_cursor PROPERTIES PREFIX "")
  kes_test(dialogs_tests SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/SmallDialogsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StaticLinkTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dialogs_test.rc
    LIBS app)
  add_dependencies(dialogs_tests link_cursor)
  kes_test(view_dialogs_tests SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ViewDialogsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/view_dialogs_test.rc
    LIBS app)
  target_include_directories(dialogs_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
endif()
