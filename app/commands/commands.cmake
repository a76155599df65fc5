# The application's commands: the update rules, the texts of the shell starts and the new
# ports' settings are platform-free; the command table with the application object's handlers
# is the Windows side.
target_sources(app_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CommandRules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NewPortSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShellStarts.cpp)
# A new port's flags and TCP port come from the port table's names.
target_link_libraries(app_core PUBLIC ports_core)
if(KES_WINDOWS)
  target_sources(app PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/AppCommands.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AppPortCommands.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CommandTable.cpp)
  target_link_libraries(app PUBLIC framework base devices ports shell32)
endif()
