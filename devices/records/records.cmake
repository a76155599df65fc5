# Device records, the column catalogue and the decoding of a discovery reply into a record.
target_sources(devices_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DeviceColumns.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DeviceRecord.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IpDeviceRecord.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IpReplyDecode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RecordTexts.cpp)
target_include_directories(devices_core PUBLIC ${PROJECT_SOURCE_DIR}/res)
target_link_libraries(devices_core PUBLIC framework_core base_core)
if(KES_WINDOWS)
  target_sources(devices PRIVATE ${CMAKE_CURRENT_LIST_DIR}/RecordTextsWin.cpp)
endif()
