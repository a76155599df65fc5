# Device records, the column catalogue, the discovery wire formats and reply decoding.
target_sources(devices_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DeviceColumns.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DeviceRecord.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DiscoveryDatagram.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IpDeviceRecord.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IpReplyDecode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RecordTexts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StatusIconMasks.cpp)
target_include_directories(devices_core PUBLIC ${PROJECT_SOURCE_DIR}/res)
target_link_libraries(devices_core PUBLIC framework_core)
if(KES_WINDOWS)
  target_sources(devices PRIVATE ${CMAKE_CURRENT_LIST_DIR}/RecordTextsWin.cpp)
endif()
