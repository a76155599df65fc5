# Telnet and RFC 2217 framing: table tests, and a fuzz target for the receive machine and the link's
# logic both ways.
kes_test(telnet_framing_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/TelnetFramingTest.cpp LIBS ports_core)
kes_fuzzer(telnet_framing_fuzzer SOURCES ${CMAKE_CURRENT_LIST_DIR}/TelnetFramingFuzz.cpp LIBS ports_core
  SEEDS ${CMAKE_CURRENT_LIST_DIR}/seeds)
