# SNMP library core: BER coder tables, malformed messages, the trap rewrite, the handle table,
# sessions, lists, OIDs, and the message calls over a scripted serial device (both builds).
kes_test(snmp_core_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/CoreCodecTest.cpp ${CMAKE_CURRENT_LIST_DIR}/CoreLibraryTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/CoreMessageTest.cpp
  LIBS snmp_core)
if(KES_WINDOWS)
  target_link_libraries(snmp_core_tests PRIVATE snmp)
endif()
