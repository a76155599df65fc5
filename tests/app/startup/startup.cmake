# Kestrune.exe itself under Wine: start-up with empty and filled registries, closing, a second
# start; every run of the program takes the one lock (its mutex and the Windows directory).
if(KES_WINDOWS)
  kes_test(app_startup_gui SOURCES ${CMAKE_CURRENT_LIST_DIR}/StartupGuiTest.cpp LIBS comctl32 shell32)
  target_include_directories(app_startup_gui PRIVATE ${PROJECT_SOURCE_DIR}/base)
  target_compile_definitions(app_startup_gui PRIVATE KESTRUNE_EXE="$<TARGET_FILE:Kestrune>")
  add_dependencies(app_startup_gui Kestrune)
  set_tests_properties(app_startup_gui PROPERTIES RESOURCE_LOCK kestrune_exe)

  add_test(NAME kestrune_is_pe32_gui
    COMMAND sh -c "file -b \"$0\" | grep -q '^PE32 executable (GUI) Intel 80386'" $<TARGET_FILE:Kestrune>)
  # The deliverable links the framework's entry point and the program's own areas, nothing else.
  get_target_property(_kestrune_libs Kestrune LINK_LIBRARIES)
  if("${_kestrune_libs}" STREQUAL "framework_main;app;menus;ports;devices;snmp")
    add_test(NAME kestrune_links_its_areas COMMAND ${CMAKE_COMMAND} -E true)
  else()
    add_test(NAME kestrune_links_its_areas COMMAND ${CMAKE_COMMAND} -E echo "Kestrune links ${_kestrune_libs}")
    set_tests_properties(kestrune_links_its_areas PROPERTIES WILL_FAIL TRUE)
  endif()
endif()
