# The virtual port table: rows, port definitions in the profile, the system's serial ports.
target_sources(ports_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/SystemPorts.cpp)
if(KES_WINDOWS)
  target_sources(ports PRIVATE ${CMAKE_CURRENT_LIST_DIR}/VirtualPortTable.cpp)
  target_link_libraries(ports PUBLIC framework advapi32)
endif()
