# The bus-reset tool Tolvane: a dialog program on the framework alone.
if(KES_WINDOWS)
  add_library(busreset STATIC ${CMAKE_CURRENT_LIST_DIR}/BusReset.cpp ${CMAKE_CURRENT_LIST_DIR}/TolvaneDlg.cpp)
  target_include_directories(busreset PUBLIC ${CMAKE_CURRENT_LIST_DIR} ${PROJECT_SOURCE_DIR}/res)
  target_link_libraries(busreset PUBLIC framework)

  add_executable(Tolvane WIN32 ${CMAKE_CURRENT_LIST_DIR}/TolvaneApp.cpp ${PROJECT_SOURCE_DIR}/res/Tolvane.rc)
  target_include_directories(Tolvane PRIVATE ${PROJECT_SOURCE_DIR}/res)
  # Only the framework and this folder's code: the tool shares nothing with the main program.
  target_link_libraries(Tolvane PRIVATE busreset framework_main)
  # The linker's map says which objects went in (tolvane_links_framework_only reads it).
  target_link_options(Tolvane PRIVATE "LINKER:-Map=${CMAKE_CURRENT_BINARY_DIR}/Tolvane.map")
endif()
