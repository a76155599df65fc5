# The virtual port table: rows, port definitions in the profile, the system's serial ports.
target_sources(ports_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/SystemPorts.cpp)
