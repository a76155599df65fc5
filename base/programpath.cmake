# Where the program lies: its directory and file, from the application's help file path.
if(KES_WINDOWS)
  target_sources(base PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ProgramPath.cpp)
  target_link_libraries(base PUBLIC framework)
endif()
