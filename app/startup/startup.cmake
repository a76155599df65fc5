# The application object: start-up and shutdown, the command line, the single instance, the
# first-run import; and the main program Kestrune.exe built from it.
target_sources(app_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AppCommandLineInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LegacyImportRules.cpp)
if(KES_WINDOWS)
  target_sources(app PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/LegacyImport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Orvex32App.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Shutdown.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SingleInstance.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ViewServices.cpp)
  target_link_libraries(app PUBLIC framework devices ports ole32)

  add_executable(Kestrune WIN32 ${CMAKE_CURRENT_LIST_DIR}/KestruneMain.cpp ${PROJECT_SOURCE_DIR}/res/Kestrune.rc)
  target_include_directories(Kestrune PRIVATE ${PROJECT_SOURCE_DIR}/res)
  # The deliverable links only these libraries.
  target_link_libraries(Kestrune PRIVATE framework_main app menus ports devices snmp)
  # The linker's map says which objects went in (kestrune_links_its_areas reads it).
  target_link_options(Kestrune PRIVATE "LINKER:-Map=${CMAKE_CURRENT_BINARY_DIR}/Kestrune.map")
endif()
