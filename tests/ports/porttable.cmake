# The virtual port table with the stand-in control registered in the test prefix.
if(KES_WINDOWS)
  kes_test(virtual_port_table_tests SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/VirtualPortTableTest.cpp
    ${PROJECT_SOURCE_DIR}/res/ports.rc
    LIBS ports shlwapi)
  target_include_directories(virtual_port_table_tests PRIVATE ${PROJECT_SOURCE_DIR}/tools/vspstub)
  target_compile_definitions(virtual_port_table_tests PRIVATE KES_VSPSTUB_DLL="$<TARGET_FILE:vspstub>")
  add_dependencies(virtual_port_table_tests vspstub)
endif()
