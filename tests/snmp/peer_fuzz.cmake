# Fuzz target of the SNMP message decoder, seeded with messages captured from net-snmp's tools
# and agent on loopback (requests, answers, noSuchName, version-1 traps).
kes_fuzzer(snmp_decode_fuzzer SOURCES ${CMAKE_CURRENT_LIST_DIR}/SnmpDecodeFuzz.cpp LIBS snmp_core
  SEEDS ${CMAKE_CURRENT_LIST_DIR}/seeds)
