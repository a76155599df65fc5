// The boundary between the message layer and the three transports (UDP/IP, IPX, serial).
//
// Who calls what:
// - The message layer (SnmpStrToEntity, SnmpEntityToStr, SnmpSendMsg, SnmpRecvMsg,
//   SnmpRegister, SnmpSerialQuery, SnmpClose, SnmpCleanup) picks a transport by the entity's
//   transport field (SNMP_TRANSPORT_UDP, _IPX, _SERIAL), gets its table once with
//   SnmpTransportTable, sets g_snmpTransportStarted[transport] on that first use and then
//   calls the table's operations. SnmpStartup clears the started flags; SnmpCleanup calls
//   Cleanup of every transport whose flag is set.
// - The library calls Cleanup, Close, Send, Receive, Register, TextToEntity, EntityToText
//   (and Query of the serial table). Startup and Open are called by the transports
//   themselves: a network transport opens on the first Send or Register of a session, the
//   serial transport connects its port on the first Send or Query.
// - Each operation returns 1 (SNMPAPI_SUCCESS) or the error number for the library to
//   record; 0 means a failure with no number of its own (still recorded as 0).
// - Every operation runs under the library's lock (SnmpLock.h), held by the public call. One
//   that waits outside the library (the serial port's handshake, reads and writes, a host name
//   look-up) lets it go for the wait and meanwhile touches only the session's own fields and
//   the call's own buffers.
//
// Receiving: nothing is queued by the transports. The UDP and IPX sockets are set up with
// WSAAsyncSelect so that the session's message is posted to its window (wParam the socket,
// lParam FD_READ) whenever a datagram waits; the serial Send posts the message itself
// (wParam 0, lParam 0). On that message the caller calls SnmpRecvMsg, which sets the task's
// receive buffer length to SNMP_MAX_MESSAGE and asks Receive of the session's open
// transports in the order UDP (session->udpOpen), IPX (ipxOpen), serial (serialConnected);
// the first that returns 1 has put the datagram/frame payload into octets->ptr and its length
// into octets->len, and filled the entities (network transports: source = sender's address,
// destination = zero address of the same transport; serial: entities untouched). The message
// layer then decodes the octets with SnmpDecodeMsg.
//
// Session fields a transport touches: window, message, udpOpen + udp (UDP), ipxOpen + ipx
// (IPX), serialConnected + serialPortName + serialPort (serial; serialPort holds the open
// port, SNMP_NO_PORT when none). A new session must have both socket pairs at
// SNMP_NO_SOCKET (or at least its open flags 0) and serialPort at SNMP_NO_PORT.
//
// Where the tables come from: the Windows build gets sockets and COM ports from the
// Windows library "snmp"; the native build (no sockets, no COM ports) gets tables from
// snmp_core whose network Open fails with SNMPAPI_TL_NOT_INITIALIZED and whose serial
// transport has no port unless a test puts a scripted device in place (SnmpSerialDevice.h).
// The IPX and serial entity texts work in both builds.
#pragma once

#include "SnmpInternal.h"

// Well-known ports and sockets.
enum {
  SNMP_UDP_AGENT_PORT = 161,
  SNMP_UDP_TRAP_PORT = 162,
  SNMP_IPX_AGENT_SOCKET = 0x900F,
  SNMP_IPX_TRAP_SOCKET = 0x9010
};

typedef uint32_t (*SnmpTransportStartupFn)();
typedef uint32_t (*SnmpTransportCleanupFn)();
typedef uint32_t (*SnmpTransportOpenFn)(SnmpSessionRecord* session);
typedef uint32_t (*SnmpTransportCloseFn)(SnmpSessionRecord* session);
// Sends the encoded message (octets->ptr, octets->len) once to the destination's agent.
typedef uint32_t (*SnmpTransportSendFn)(SnmpSessionRecord* session,
                                        const SnmpEntityRecord* destination,
                                        const smiOCTETS* octets);
// octets: buffer and its size in, received length out (the buffer is never overrun).
typedef uint32_t (*SnmpTransportReceiveFn)(SnmpSessionRecord* session, SnmpEntityRecord* source,
                                           SnmpEntityRecord* destination, smiOCTETS* octets);
// state 1: make the trap socket (opening the transport when needed); 0: close it.
typedef uint32_t (*SnmpTransportRegisterFn)(SnmpSessionRecord* session, uint32_t state);
// Fills transport and address of a zero-filled entity from the text.
typedef uint32_t (*SnmpTransportTextToEntityFn)(const char* text, SnmpEntityRecord* entity);
// Writes the entity's text with its NUL into buffer of size bytes.
typedef uint32_t (*SnmpTransportEntityToTextFn)(const SnmpEntityRecord* entity, uint32_t size,
                                                char* buffer);
// Serial only: asks the device of the entity's port for its query data (size bytes at most).
typedef uint32_t (*SnmpTransportQueryFn)(SnmpSessionRecord* session,
                                         const SnmpEntityRecord* entity, uint8_t* buffer,
                                         uint32_t size);

// One transport's operations, in slot order 0 to 14 (slots 9 to 13 stay empty).
struct SnmpTransportOps {
  SnmpTransportStartupFn Startup;            // 0
  SnmpTransportCleanupFn Cleanup;            // 1
  SnmpTransportOpenFn Open;                  // 2
  SnmpTransportCloseFn Close;                // 3
  SnmpTransportSendFn Send;                  // 4
  SnmpTransportReceiveFn Receive;            // 5
  SnmpTransportRegisterFn Register;          // 6
  SnmpTransportTextToEntityFn TextToEntity;  // 7
  SnmpTransportEntityToTextFn EntityToText;  // 8
  void* unused[5];                           // 9 to 13
  SnmpTransportQueryFn Query;                // 14, null except for the serial transport
};

// The operation table of a transport (SNMP_TRANSPORT_UDP, _IPX, _SERIAL); null for any other
// value. The tables are static and never change, so the pointer may be kept.
const SnmpTransportOps* SnmpTransportTable(uint32_t transport);

// Platform-free pieces the transports share with their tests.
// The serial transport's table (over the port seam of SerialDevice.h).
const SnmpTransportOps* SnmpSerialTransportTable();
// IPX entity text "network-node" (or "network:node") into entity->ipx; 1 or 6.
uint32_t SnmpIpxTextToEntity(const char* text, SnmpEntityRecord* entity);
// "NNNNNNNN-NNNNNNNNNNNN"; 1, 11 (buffer under 22 bytes) or 6 (all-zero address).
uint32_t SnmpIpxEntityToText(const SnmpEntityRecord* entity, uint32_t size, char* buffer);
