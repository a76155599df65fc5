# SNMP library core: its lock, the handle table, sessions, PDUs, lists, OIDs, the BER coder and
# the message calls; the process identity comes from Win32 or, natively, from POSIX.
target_sources(snmp_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SnmpLock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SnmpTask.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SnmpSession.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SnmpPdu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SnmpVbl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SnmpOid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BerEncoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BerDecoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SnmpTrap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SnmpMessage.cpp)
if(KES_WINDOWS)
  target_sources(snmp PRIVATE ${CMAKE_CURRENT_LIST_DIR}/SnmpProcessWin32.cpp)
  target_link_libraries(snmp_core INTERFACE snmp)
else()
  target_sources(snmp_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/SnmpProcessPosix.cpp)
endif()
