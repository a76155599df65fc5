# Kestrune.exe itself under Wine: start-up with empty and filled registries, closing, a second
# start; every run of the program takes the one lock (its mutex and the Windows directory).
if(KES_WINDOWS)
  kes_test(app_startup_gui SOURCES ${CMAKE_CURRENT_LIST_DIR}/StartupGuiTest.cpp LIBS comctl32 shell32)
  target_include_directories(app_startup_gui PRIVATE ${PROJECT_SOURCE_DIR}/base ${PROJECT_SOURCE_DIR}/res
    ${PROJECT_SOURCE_DIR}/tools/vspstub)
  target_compile_definitions(app_startup_gui PRIVATE KESTRUNE_EXE="$<TARGET_FILE:Kestrune>"
    KES_VSPSTUB_DLL="$<TARGET_FILE:vspstub>" KES_UNTITLED_WINDOW_EXE="$<TARGET_FILE:untitled_window>")
  add_dependencies(app_startup_gui Kestrune vspstub untitled_window)
  # Another program's untitled top-level window, for the second start.
  add_executable(untitled_window WIN32 ${CMAKE_CURRENT_LIST_DIR}/UntitledWindow.cpp)
  target_include_directories(untitled_window PRIVATE ${PROJECT_SOURCE_DIR}/base)
  set_tests_properties(app_startup_gui PROPERTIES RESOURCE_LOCK kestrune_exe)

  # Closing the program while its search thread shows an error box.
  kes_test(app_exit_gui SOURCES ${CMAKE_CURRENT_LIST_DIR}/ExitGuiTest.cpp)
  target_include_directories(app_exit_gui PRIVATE ${PROJECT_SOURCE_DIR}/base ${PROJECT_SOURCE_DIR}/res)
  target_compile_definitions(app_exit_gui PRIVATE KESTRUNE_EXE="$<TARGET_FILE:Kestrune>")
  add_dependencies(app_exit_gui Kestrune)
  set_tests_properties(app_exit_gui PROPERTIES RESOURCE_LOCK kestrune_exe)

  # The caption of every message box a user can open in a branded program.
  kes_test(app_branded_boxes_gui SOURCES ${CMAKE_CURRENT_LIST_DIR}/BrandedBoxesGuiTest.cpp)
  target_include_directories(app_branded_boxes_gui PRIVATE ${PROJECT_SOURCE_DIR}/base ${PROJECT_SOURCE_DIR}/res)
  # Its one server answers on a discovery port of this build tree (the search tests' range).
  target_compile_definitions(app_branded_boxes_gui PRIVATE KESTRUNE_EXE="$<TARGET_FILE:Kestrune>"
    KES_PRINTSIM_PATH="${KES_PRINTSIM_PATH}" KES_SEARCH_PORTS=${KES_TEST_PORT_BASE})
  target_link_libraries(app_branded_boxes_gui PRIVATE ws2_32)
  add_dependencies(app_branded_boxes_gui Kestrune printsim)
  set_tests_properties(app_branded_boxes_gui PROPERTIES RESOURCE_LOCK kestrune_exe)

  add_test(NAME kestrune_is_pe32_gui
    COMMAND sh -c "file -b \"$0\" | grep -q '^PE32 executable (GUI) Intel 80386'" $<TARGET_FILE:Kestrune>)
  # The deliverable holds objects of each of the program's areas and of nothing else (the linker's
  # map), and imports no system SNMP library: it brings its own.
  add_test(NAME kestrune_links_its_areas
    COMMAND python3 ${KES_TEST_SUPPORT}/exe_links.py --objdump ${CMAKE_OBJDUMP}
      --exe $<TARGET_FILE:Kestrune> --map $<TARGET_FILE_DIR:Kestrune>/Kestrune.map
      --areas snmp devices ports menus app framework base --no-import snmpapi.dll wsnmp32.dll mgmtapi.dll)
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
