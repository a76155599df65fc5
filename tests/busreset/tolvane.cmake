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
