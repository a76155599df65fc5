# The application's commands: the command table and update rules are platform-free; the
# handlers of the application object and the About box are the Windows side.
target_sources(app_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/CommandRules.cpp)
# A new port's flags and TCP port come from the port table's names.
target_link_libraries(app_core PUBLIC ports_core)
if(KES_WINDOWS)
  target_sources(app PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/AboutDlg.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AppCommands.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AppPortCommands.cpp)
  target_link_libraries(app PUBLIC framework base_core devices ports shell32)
endif()
