# Extended device information over SNMP: what to ask and how answers fill a record
# (platform-free), and the reading through a session (Windows).
target_sources(devices_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ExtendedInfoCore.cpp)
target_link_libraries(devices_core PUBLIC snmp_core base_core)
if(KES_WINDOWS)
  target_sources(devices PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ExtendedInfo.cpp)
  target_link_libraries(devices PUBLIC snmp base_core)
endif()
