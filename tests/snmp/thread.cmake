# The SNMP library under several threads: sessions side by side and a serial wait that holds no
# other thread up (both builds; natively also under ThreadSanitizer).
kes_test(snmp_thread_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/CoreThreadTest.cpp
  LIBS snmp_core)
if(KES_WINDOWS)
  target_link_libraries(snmp_thread_tests PRIVATE snmp)
endif()
