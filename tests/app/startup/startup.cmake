# Kestrune.exe itself under Wine: start-up with empty and filled registries, closing, a second
# start; every run of the program takes the one lock (its mutex and the Windows directory).
if(KES_WINDOWS)
  kes_test(app_startup_gui SOURCES ${CMAKE_CURRENT_LIST_DIR}/StartupGuiTest.cpp LIBS comctl32 shell32)
  target_include_directories(app_startup_gui PRIVATE ${PROJECT_SOURCE_DIR}/base ${PROJECT_SOURCE_DIR}/tools/vspstub)
  target_compile_definitions(app_startup_gui PRIVATE KESTRUNE_EXE="$<TARGET_FILE:Kestrune>"
    KES_VSPSTUB_DLL="$<TARGET_FILE:vspstub>")
  add_dependencies(app_startup_gui Kestrune vspstub)
  set_tests_properties(app_startup_gui PROPERTIES RESOURCE_LOCK kestrune_exe)

  add_test(NAME kestrune_is_pe32_gui
    COMMAND sh -c "file -b \"$0\" | grep -q '^PE32 executable (GUI) Intel 80386'" $<TARGET_FILE:Kestrune>)
  # The deliverable holds objects of each of the program's areas and of nothing else (the linker's
  # map), and imports no system SNMP library: it brings its own.
  set(_kestrune_areas snmp devices ports menus app framework base)
  add_test(NAME kestrune_links_its_areas
    COMMAND python3 ${KES_TEST_SUPPORT}/exe_links.py --objdump ${CMAKE_OBJDUMP}
      --exe $<TARGET_FILE:Kestrune> --map $<TARGET_FILE_DIR:Kestrune>/Kestrune.map
      --links ${_kestrune_areas} --only ${_kestrune_areas} --no-import snmpapi.dll wsnmp32.dll mgmtapi.dll)
endif()

# The settings import in the test's process, from files of its own folder.
if(KES_WINDOWS)
  kes_test(app_import SOURCES ${CMAKE_CURRENT_LIST_DIR}/ImportTest.cpp ${PROJECT_SOURCE_DIR}/res/Kestrune.rc LIBS app)
endif()

# Shutting down with a virtual port's link open, through the stand-in control and a loopback peer.
if(KES_WINDOWS)
  kes_test(app_shutdown SOURCES ${CMAKE_CURRENT_LIST_DIR}/ShutdownTest.cpp ${PROJECT_SOURCE_DIR}/res/Kestrune.rc
    LIBS app shlwapi ws2_32)
  target_include_directories(app_shutdown PRIVATE ${PROJECT_SOURCE_DIR}/tools/vspstub)
  target_compile_definitions(app_shutdown PRIVATE KES_VSPSTUB_DLL="$<TARGET_FILE:vspstub>")
  add_dependencies(app_shutdown vspstub)
endif()
