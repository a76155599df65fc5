# The program that the shell-start tests register as a handler or start as a second program.
if(KES_WINDOWS)
  add_executable(shell_recorder WIN32 ${CMAKE_CURRENT_LIST_DIR}/ShellRecorder.cpp)
endif()
