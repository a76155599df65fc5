// The transport tables of the Windows library: sockets for UDP and IPX, COM ports for serial.
#include "SerialDevice.h"
#include "SocketTransport.h"

SnmpSerialSystem* SnmpSerialWin32System();

const SnmpTransportOps* SnmpTransportTable(uint32_t transport) {
  switch (transport) {
    case SNMP_TRANSPORT_UDP:
      return SnmpUdpTransportTable();
    case SNMP_TRANSPORT_IPX:
      return SnmpIpxTransportTable();
    case SNMP_TRANSPORT_SERIAL:
      SnmpSerialSetDefaultSystem(SnmpSerialWin32System());
      return SnmpSerialTransportTable();
  }
  return nullptr;
}
