# The bus-reset tool: its reset through a seam and its dialog in-process, the program itself
# under Wine, and the kind of executable it is.
if(KES_WINDOWS)
  kes_test(busreset_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/BusResetTest.cpp ${CMAKE_CURRENT_LIST_DIR}/TolvaneGuiTest.cpp
      ${PROJECT_SOURCE_DIR}/res/Tolvane.rc
    LIBS busreset)
  target_include_directories(busreset_tests PRIVATE ${PROJECT_SOURCE_DIR}/res)
  target_compile_definitions(busreset_tests PRIVATE TOLVANE_EXE="$<TARGET_FILE:Tolvane>")
  add_dependencies(busreset_tests Tolvane)

  add_test(NAME tolvane_is_pe32_gui
    COMMAND sh -c "file -b \"$0\" | grep -q '^PE32 executable (GUI) Intel 80386'" $<TARGET_FILE:Tolvane>)
endif()

# The tool holds objects of the framework and its own folder alone (the linker's map), and imports
# no socket or SNMP library.
if(KES_WINDOWS)
  add_test(NAME tolvane_links_framework_only
    COMMAND python3 ${KES_TEST_SUPPORT}/exe_links.py --objdump ${CMAKE_OBJDUMP}
      --exe $<TARGET_FILE:Tolvane> --map $<TARGET_FILE_DIR:Tolvane>/Tolvane.map
      --areas framework busreset
      --no-import ws2_32.dll wsock32.dll mswsock.dll snmpapi.dll wsnmp32.dll mgmtapi.dll)
endif()
