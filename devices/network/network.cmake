# The network probe and the datagram functions of the device search, on Windows Sockets.
if(KES_WINDOWS)
  target_sources(devices PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Datagram.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NetworkEnv.cpp)
  target_link_libraries(devices PUBLIC framework app_core snmp ws2_32)
endif()
