# The discovery request and the datagram probes, natively and under Wine.
kes_test(discovery_datagram_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/DiscoveryDatagramTest.cpp LIBS devices_core)
