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

# The tool links the framework and its own folder's code, nothing of the main program.
if(KES_WINDOWS)
  get_target_property(_tolvane_libs Tolvane LINK_LIBRARIES)
  get_target_property(_busreset_libs busreset LINK_LIBRARIES)
  if("${_tolvane_libs}" STREQUAL "busreset;framework_main" AND "${_busreset_libs}" STREQUAL "framework")
    add_test(NAME tolvane_links_framework_only COMMAND ${CMAKE_COMMAND} -E true)
  else()
    add_test(NAME tolvane_links_framework_only
      COMMAND ${CMAKE_COMMAND} -E echo "Tolvane links ${_tolvane_libs}, busreset links ${_busreset_libs}")
    set_tests_properties(tolvane_links_framework_only PROPERTIES WILL_FAIL TRUE)
  endif()
endif()
