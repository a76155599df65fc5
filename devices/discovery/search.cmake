# The device collection of a view and its discovery search thread (Windows: sockets, the wait window, posted records),
# the single query of one address and the services object that hands it to records.
if(KES_WINDOWS)
  target_sources(devices PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/DeviceList.cpp
    ${CMAKE_CURRENT_LIST_DIR}/IpDeviceList.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SearchSteps.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SearchQuery.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SearchRecordServices.cpp)
  target_link_libraries(devices PUBLIC framework base_core ws2_32)
endif()
