# SNMP library core: BER coder tables, malformed messages, the trap rewrite, the handle table,
# sessions, lists and OIDs (both builds).
kes_test(snmp_core_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/CoreCodecTest.cpp ${CMAKE_CURRENT_LIST_DIR}/CoreLibraryTest.cpp
  LIBS snmp_core)
if(KES_WINDOWS)
  target_link_libraries(snmp_core_tests PRIVATE snmp)
endif()
