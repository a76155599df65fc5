// The SNMP library's internal records, tables and helpers shared by the message layer, the
// coder and the transports. Platform-free: sockets and port handles are held as integers.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <string.h>
#include "SnmpTypes.h"

// Kinds of the objects of the handle table.
enum SnmpObjectKind : uint32_t {
  SNMP_KIND_SESSION = 1,
  SNMP_KIND_ENTITY = 2,
  SNMP_KIND_CONTEXT = 3,
  SNMP_KIND_PDU = 4,
  SNMP_KIND_VBL = 5
};

// One record per process that started the library, found by process id.
struct SnmpTaskRecord {
  uint32_t processId;       // 0: free
  uint32_t lastError;       // 1 after attach
  uint32_t translateMode;   // always SNMPAPI_UNTRANSLATED_V1
  uint32_t retransmitMode;  // always SNMPAPI_OFF
  uint32_t retryCount;      // count x 10000; set by SnmpSetRetry only
  uint32_t nextRequestId;   // 2 after attach
  smiOCTETS receiveBuffer;  // SNMP_MAX_MESSAGE bytes; len reset before every receive
};

struct SnmpHandleSlot {
  void* object;
  uint32_t ownerProcessId;  // 0: empty
};

extern SnmpTaskRecord g_snmpTasks[SNMP_MAX_TASKS];
extern SnmpHandleSlot g_snmpHandles[SNMP_HANDLE_SLOTS];

// "No socket" and "no port handle" (INVALID_SOCKET, INVALID_HANDLE_VALUE).
const uintptr_t SNMP_NO_SOCKET = ~(uintptr_t)0;
const uintptr_t SNMP_NO_PORT = ~(uintptr_t)0;

// A datagram socket and a trap socket of one network transport.
struct SnmpSocketPair {
  uintptr_t datagram;  // SNMP_NO_SOCKET when none
  uintptr_t trap;      // SNMP_NO_SOCKET when none
};

// Every object begins with its kind and the handle of its session (a session holds its own).
struct SnmpObjectHeader {
  uint32_t kind;
  HSNMP_SESSION session;
};

struct SnmpSessionRecord {
  uint32_t kind;
  HSNMP_SESSION session;
  SnmpWindowHandle window;  // notification window
  uint32_t message;         // notification message
  uint32_t lastError;
  uint32_t ownerProcessId;
  uint32_t udpOpen;
  uint32_t ipxOpen;
  uint32_t serialConnected;
  char serialPortName[6];   // connected port, empty when none
  uintptr_t serialPort;     // port handle, SNMP_NO_PORT when none
  // Each network transport has its own socket pair, so that one session can talk to UDP
  // and IPX destinations alike. A transport sets them up at Open and keeps them to Close.
  SnmpSocketPair udp;
  SnmpSocketPair ipx;
};

struct SnmpIpxAddress {
  uint8_t network[4];
  uint8_t node[6];
  uint8_t socket[2];  // high byte first
};

struct SnmpEntityRecord {
  uint32_t kind;
  HSNMP_SESSION session;
  uint32_t transport;      // SNMP_TRANSPORT_UDP, _IPX or _SERIAL
  uint8_t ipv4[4];         // network order
  SnmpIpxAddress ipx;
  char serialPortName[5];  // "COMn"
};

struct SnmpContextRecord {
  uint32_t kind;
  HSNMP_SESSION session;
  uint32_t communityLength;
  uint8_t community[SNMP_MAX_COMMUNITY];  // the first communityLength bytes are set
};

// The SNMPv1 Trap fields of a PDU; owned data, empty except while the coder handles a trap.
struct SnmpV1TrapFields {
  smiOID enterprise;
  smiOCTETS agentAddress;
  smiINT32 genericTrap;
  smiINT32 specificTrap;
  smiUINT32 timeStamp;
};

struct SnmpPduRecord {
  uint32_t kind;
  HSNMP_SESSION session;
  uint32_t type;
  smiINT32 requestId;
  smiINT32 errorStatus;
  smiINT32 errorIndex;
  uint32_t reserved[2];  // zero
  HSNMP_VBL vbl;         // referred to, not owned
  SnmpV1TrapFields trap;
};

// One binding: its name and value, owned by the list with their data.
struct SnmpVarBind {
  smiOID* name;
  smiVALUE* value;
};

// The block of one binding: the binding, its name and value descriptors, then the
// sub-identifiers of the name (from SNMP_BINDING_HEAD) and after them the value's data.
struct SnmpBindingBlock {
  SnmpVarBind bind;
  smiOID name;
  smiVALUE value;
};
const size_t SNMP_BINDING_HEAD = (sizeof(SnmpBindingBlock) + 3) / 4 * 4;

struct SnmpVblRecord {
  uint32_t kind;
  HSNMP_SESSION session;
  uint32_t count;
  // The decoder lays the bindings of a received list side by side in one block of its own
  // (null when none); those bindings go with the block when the list is cleared.
  unsigned char* decodedBlock;
  size_t decodedSize;
  SnmpVarBind* bindings[SNMP_MAX_VARBINDS];  // the first count are set; last, not zeroed
};

// Bytes of a new list record that must start at zero: all but the binding array.
const size_t SNMP_VBL_ZEROED = offsetof(SnmpVblRecord, bindings);
// Bytes of a new context record that must start at zero: all but the community bytes.
const size_t SNMP_CONTEXT_ZEROED = offsetof(SnmpContextRecord, community);

// Process hooks: the calling process's id, and whether a process still runs (0 never runs).
uint32_t SnmpCurrentProcessId();
bool SnmpIsProcessAlive(uint32_t processId);

// Task record and errors.
SnmpTaskRecord* SnmpTaskFind();    // the calling process's record, or null
SnmpTaskRecord* SnmpTaskAttach();  // null when no record or no memory
void SnmpTaskRelease(SnmpTaskRecord* task);  // frees the buffer and marks the record free
// Records an error number in the task and, when session names a session, in it too;
// 1 records nothing. Returns 0 (SNMPAPI_FAILURE) so that calls can "return SnmpSetError(..)".
SNMPAPI_STATUS SnmpSetError(HSNMP_SESSION session, uint32_t error);

// Blocks of the process's small-block cache: records and decoded-list blocks come and go
// with every message, so freed ones are kept (a few per size class) for the next request.
// SnmpBlockFree takes only what SnmpBlockAlloc gave; SnmpBlockCacheRelease empties the cache.
void* SnmpBlockAlloc(size_t size);
void SnmpBlockFree(void* block);
void SnmpBlockCacheRelease();

// Handle table.
void* SnmpHandleGet(uint32_t handle);  // null for no object
// The object of handle if it is of kind; else null and SNMPAPI_ENTITY_INVALID recorded with
// errorSession (0: task only).
void* SnmpHandleCheckSlow(uint32_t handle, uint32_t kind, HSNMP_SESSION errorSession);
// Same test without recording anything.
void* SnmpHandleOfKindSlow(uint32_t handle, uint32_t kind);

// The calling process's id as the task attach last read it (0 before): a slot it owns needs
// no question to the system, so such lookups are answered inline.
extern uint32_t g_snmpSelfId;

inline void* SnmpHandleOfOurs(uint32_t handle, uint32_t kind) {
  uint32_t index = handle & 0xFFFF;
  if (index < 1 || index >= SNMP_HANDLE_SLOTS) return nullptr;
  const SnmpHandleSlot& slot = g_snmpHandles[index];
  if (slot.ownerProcessId != g_snmpSelfId || slot.ownerProcessId == 0) return nullptr;
  auto* header = static_cast<const uint32_t*>(slot.object);  // the kind comes first
  if (!header || *header != kind) return nullptr;
  return slot.object;
}

inline void* SnmpHandleCheck(uint32_t handle, uint32_t kind, HSNMP_SESSION errorSession) {
  if (void* object = SnmpHandleOfOurs(handle, kind)) return object;
  return SnmpHandleCheckSlow(handle, kind, errorSession);
}

inline void* SnmpHandleOfKind(uint32_t handle, uint32_t kind) {
  if (void* object = SnmpHandleOfOurs(handle, kind)) return object;
  return SnmpHandleOfKindSlow(handle, kind);
}
// A new object of size bytes, not cleared; its handle in *handle. Null with 2 recorded in the
// task on failure.
void* SnmpHandleAllocUncleared(size_t size, uint32_t* handle);
// The same with the first zeroed bytes (all by default) zero. Inline, so that the clearing of
// a record of known size takes a few stores.
inline void* SnmpHandleAlloc(size_t size, uint32_t* handle, size_t zeroed = SIZE_MAX) {
  void* object = SnmpHandleAllocUncleared(size, handle);
  if (object) memset(object, 0, zeroed < size ? zeroed : size);
  return object;
}
void SnmpHandleFree(uint32_t handle);  // frees the object's memory and empties the slot
// Frees an object with everything it owns (a list's bindings, a PDU's trap fields); a session
// is freed without closing its transports.
void SnmpReleaseObject(uint32_t handle);

// A new zero entity of the session (kind and session set); 2 recorded on failure.
SnmpEntityRecord* SnmpEntityAlloc(HSNMP_SESSION session, HSNMP_ENTITY* handle);

// Deep copies and releases of descriptors and bindings (malloc/free). A binding of a list is
// one block holding the binding, its name, its value and their data, so it is freed whole.
// BIT STRING data counts bytes everywhere (copies, lists, the coder).
uint32_t SnmpCopyVb(const smiOID* srcName, smiOID* dstName, const smiVALUE* srcValue,
                    smiVALUE* dstValue);  // 1 or an error number
// Inline: the coder asks both for every binding.
inline bool SnmpSyntaxKnown(uint32_t syntax) {
  switch (syntax) {
    case SNMP_SYNTAX_INT: case SNMP_SYNTAX_BITS: case SNMP_SYNTAX_OCTETS: case SNMP_SYNTAX_NULL:
    case SNMP_SYNTAX_OID: case SNMP_SYNTAX_IPADDR: case SNMP_SYNTAX_CNTR32:
    case SNMP_SYNTAX_GAUGE32: case SNMP_SYNTAX_TIMETICKS: case SNMP_SYNTAX_OPAQUE:
    case SNMP_SYNTAX_NSAPADDR: case SNMP_SYNTAX_CNTR64: case SNMP_SYNTAX_UINT32:
    case SNMP_SYNTAX_NOSUCHOBJECT: case SNMP_SYNTAX_NOSUCHINSTANCE:
    case SNMP_SYNTAX_ENDOFMIBVIEW:
      return true;
    default:
      return false;
  }
}

// Octet kinds and OIDs.
inline bool SnmpSyntaxOwnsData(uint32_t syntax) {
  switch (syntax) {
    case SNMP_SYNTAX_BITS: case SNMP_SYNTAX_OCTETS: case SNMP_SYNTAX_OID:
    case SNMP_SYNTAX_IPADDR: case SNMP_SYNTAX_OPAQUE: case SNMP_SYNTAX_NSAPADDR:
      return true;
    default:
      return false;
  }
}

// Appends a copy of name and value to a list: 1 or an error number; the list is unchanged
// on failure.
uint32_t SnmpVblAppend(SnmpVblRecord* vbl, const smiOID* name, const smiVALUE* value);
void SnmpVblClear(SnmpVblRecord* vbl);  // frees every binding; count 0
// The block of one binding with room for nameIds sub-identifiers (name.ptr set, name.len 0)
// and dataBytes of value data (*data, null when none); the value is zero. The coder fills it
// in place. SnmpBindingSize is its size in bytes (a multiple of SNMP_BINDING_ALIGN) and
// SnmpLayBinding lays it out in memory of that size, which SnmpAllocBinding allocates (null
// when out of memory).
const size_t SNMP_BINDING_ALIGN = 16;
inline size_t SnmpBindingSize(size_t nameIds, size_t dataBytes) {
  // Sub-identifiers keep the data after them aligned for a value's own sub-identifiers.
  const size_t used = SNMP_BINDING_HEAD + nameIds * sizeof(smiUINT32) + dataBytes;
  return (used + SNMP_BINDING_ALIGN - 1) / SNMP_BINDING_ALIGN * SNMP_BINDING_ALIGN;
}
SnmpVarBind* SnmpLayBinding(void* memory, size_t nameIds, size_t dataBytes, void** data);
SnmpVarBind* SnmpAllocBinding(size_t nameIds, size_t dataBytes, void** data);
void SnmpFreeTrapFields(SnmpV1TrapFields* trap);

// The transports (operation tables in SnmpTransport.h): one started flag per transport, set
// when the message layer first sends, registers or queries through it.
extern uint32_t g_snmpTransportStarted[SNMP_TRANSPORT_COUNT];
// Runs the Close operation of each transport the session opened, in the order UDP, IPX,
// serial; 1, or the first failure's number.
uint32_t SnmpCloseTransports(SnmpSessionRecord* session);
// Runs Cleanup of every started transport (the flags stay set).
void SnmpCleanupTransports();
