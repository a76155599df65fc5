# The bitmap menu under Wine on the real resources plus test-only ones: structure, images,
# failures, and real popups tracked with keys. The popups are checked on the screen, which other
# tests' windows would cover, so this program runs alone.
if(KES_WINDOWS)
  kes_test(menus_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/VXMenuStructureTest.cpp ${CMAKE_CURRENT_LIST_DIR}/VXMenuPopupTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/menus_test.rc
    LIBS menus)
  target_include_directories(menus_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
  set_tests_properties(menus_tests PROPERTIES RUN_SERIAL TRUE)
endif()

# Measuring and drawing, run twice: as the new shell, and as an older system (the prefix reports
# a version below 4 for the second program's name only, set by the fixture before it starts).
# Both change the menu height for a moment (restored), so they share a resource lock.
if(KES_WINDOWS)
  foreach(_kes_run menus_draw_tests menus_draw_oldshell_tests)
    kes_test(${_kes_run}
      SOURCES ${CMAKE_CURRENT_LIST_DIR}/VXMenuDrawTest.cpp ${CMAKE_CURRENT_LIST_DIR}/menus_test.rc
      LIBS menus)
    target_include_directories(${_kes_run} PRIVATE ${CMAKE_CURRENT_LIST_DIR})
    set_tests_properties(${_kes_run} PROPERTIES RESOURCE_LOCK menu_metrics)
  endforeach()
  set_tests_properties(menus_draw_oldshell_tests PROPERTIES
    ENVIRONMENT KES_MENUS_NEW_SHELL=0 FIXTURES_REQUIRED menus_old_version)
  add_test(NAME menus_old_version_setup COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} reg add
    "HKCU\\Software\\Wine\\AppDefaults\\menus_draw_oldshell_tests.exe" /v Version /d nt351 /f)
  set_tests_properties(menus_old_version_setup PROPERTIES FIXTURES_SETUP menus_old_version)
endif()
