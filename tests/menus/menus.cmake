# The bitmap menu under Wine on the real resources plus test-only ones: structure, images,
# failures, and real popups tracked with keys. The tests change the menu height for a moment
# (restored), so the menus tests share a resource lock.
if(KES_WINDOWS)
  kes_test(menus_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/VXMenuStructureTest.cpp ${CMAKE_CURRENT_LIST_DIR}/VXMenuPopupTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/menus_test.rc
    LIBS menus)
  target_include_directories(menus_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
  set_tests_properties(menus_tests PROPERTIES RESOURCE_LOCK menu_metrics)
  set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/menus_test.rc PROPERTIES OBJECT_DEPENDS
    "${PROJECT_SOURCE_DIR}/res/menus.rc;${PROJECT_SOURCE_DIR}/res/menus_res.h;${PROJECT_SOURCE_DIR}/res/tree_toolbar.bmp;${PROJECT_SOURCE_DIR}/res/tools_toolbar.bmp;${CMAKE_CURRENT_LIST_DIR}/MenusTestRes.h")
endif()
