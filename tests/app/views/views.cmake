# The view manager and its two panes as real windows under Wine, in a test frame that passes the
# search's messages on as the main frame does, on the real registry.
if(KES_WINDOWS)
  kes_test(views_tests
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/ViewManagerLoadTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/ViewRowsTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/PanesTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/ViewsTestApp.cpp
      ${CMAKE_CURRENT_LIST_DIR}/views_test.rc
    LIBS app)
  target_include_directories(views_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
  set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/views_test.rc PROPERTIES OBJECT_DEPENDS
    "${PROJECT_SOURCE_DIR}/res/views.rc;${PROJECT_SOURCE_DIR}/res/menus.rc;${PROJECT_SOURCE_DIR}/res/list_large.bmp")
endif()
