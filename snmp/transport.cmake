# Transports of the SNMP library: entity texts and serial framing everywhere, sockets and COM
# ports in the Windows library.
target_sources(snmp_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/IpxAddressText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SerialFrame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SerialTransport.cpp)
if(KES_WINDOWS)
  target_sources(snmp PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/SocketTransport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UdpTransport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/IpxTransport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SerialPortWin32.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TransportTableWin32.cpp)
  target_link_libraries(snmp PUBLIC ws2_32)
  # The message layer in snmp_core reaches the tables defined here: let the linker see both
  # archives again after each other.
  target_link_libraries(snmp_core INTERFACE snmp)
else()
  target_sources(snmp_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/TransportTableCore.cpp)
endif()
