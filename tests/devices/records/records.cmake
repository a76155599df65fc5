# Device records, the column catalogue and the decoding of a discovery reply into a record.
kes_test(discovery_reply_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/DiscoveryReplyTest.cpp LIBS devices_core)
kes_test(device_record_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/DeviceRecordTest.cpp LIBS devices_core)
if(KES_WINDOWS)
  kes_test(record_texts_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/RecordTextsWinTest.cpp
    ${PROJECT_SOURCE_DIR}/res/records.rc LIBS devices)
endif()
kes_fuzzer(discovery_reply_fuzzer SOURCES ${CMAKE_CURRENT_LIST_DIR}/DiscoveryReplyFuzz.cpp LIBS devices_core
  SEEDS ${CMAKE_CURRENT_LIST_DIR}/seeds)
