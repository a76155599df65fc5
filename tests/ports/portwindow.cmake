# A port thread and its status window with the stand-in control and a loopback server.
if(KES_WINDOWS)
  kes_test(virtual_port_window_tests SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/VirtualPortDlgTest.cpp
    ${PROJECT_SOURCE_DIR}/res/ports.rc
    LIBS ports shlwapi ws2_32)
  target_include_directories(virtual_port_window_tests PRIVATE ${PROJECT_SOURCE_DIR}/tools/vspstub)
  target_compile_definitions(virtual_port_window_tests PRIVATE KES_VSPSTUB_DLL="$<TARGET_FILE:vspstub>")
  add_dependencies(virtual_port_window_tests vspstub)
endif()
