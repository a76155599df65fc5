# The discovery wire format and the datagram bytes: building the request and looking into
# replies (platform-free, shared with the print-server simulator).
target_sources(devices_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/DiscoveryDatagram.cpp)
