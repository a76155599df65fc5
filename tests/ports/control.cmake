# Hosting the virtual serial port control: the stand-in registered in the test prefix, hosted by class id.
if(KES_WINDOWS)
  kes_test(vsport_control_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/VSPortAxTest.cpp LIBS ports)
  target_include_directories(vsport_control_tests PRIVATE ${PROJECT_SOURCE_DIR}/tools/vspstub)
  target_compile_definitions(vsport_control_tests PRIVATE KES_VSPSTUB_DLL="$<TARGET_FILE:vspstub>")
  add_dependencies(vsport_control_tests vspstub)
endif()
