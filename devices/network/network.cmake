# The network probe of the PC, which also starts Windows Sockets and the SNMP library.
if(KES_WINDOWS)
  target_sources(devices PRIVATE ${CMAKE_CURRENT_LIST_DIR}/NetworkEnv.cpp)
  target_link_libraries(devices PUBLIC framework base_core snmp ws2_32)
endif()
