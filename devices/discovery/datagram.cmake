# The discovery wire formats (platform-free) and the datagram functions of the search, on
# Windows Sockets.
target_sources(devices_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/DiscoveryDatagram.cpp)
if(KES_WINDOWS)
  target_sources(devices PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Datagram.cpp)
  target_link_libraries(devices PUBLIC framework base_core ws2_32)
endif()
