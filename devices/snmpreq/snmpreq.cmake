# The SNMP request layer: OID and variable values (platform-free), the session with its
# time-out and retries, and its wait on the device's "Please Wait" window (Windows).
target_sources(devices_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/SnmpRequestValues.cpp)
target_link_libraries(devices_core PUBLIC snmp_core)
if(KES_WINDOWS)
  target_sources(devices PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/SnmpRequestSession.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SnmpRequestWait.cpp)
  target_link_libraries(devices PUBLIC snmp framework base_core)
endif()
