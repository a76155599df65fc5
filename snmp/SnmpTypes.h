// Types, descriptors, syntax codes, PDU types, error numbers and limits of the SNMP library.
// Platform-free: usable without <windows.h>; the window handle type matches Win32's HWND.
#pragma once

#include <stdint.h>

#ifdef _WIN32
#define SNMPAPI_CALL __stdcall
#else
#define SNMPAPI_CALL
#endif

// Same tag as the Win32 window handle, so that an HWND passes unchanged.
struct HWND__;
typedef struct HWND__* SnmpWindowHandle;

typedef int32_t smiINT;
typedef int32_t smiINT32;
typedef uint32_t smiUINT32;
typedef uint8_t smiBYTE;
typedef smiBYTE* smiLPBYTE;
typedef smiINT* smiLPINT;
typedef smiINT32* smiLPINT32;
typedef smiUINT32* smiLPUINT32;
typedef smiUINT32 smiTIMETICKS;
typedef smiTIMETICKS* smiLPTIMETICKS;

// Return type of every call: 0 failure, else success, a handle, a count or a request id.
typedef uint32_t SNMPAPI_STATUS;

// Handles index one process-wide table; only the low 16 bits count, valid ones are 1 to 63.
typedef uint32_t HSNMP_SESSION;
typedef uint32_t HSNMP_ENTITY;
typedef uint32_t HSNMP_CONTEXT;
typedef uint32_t HSNMP_PDU;
typedef uint32_t HSNMP_VBL;
typedef HSNMP_SESSION* LPHSNMP_SESSION;
typedef HSNMP_ENTITY* LPHSNMP_ENTITY;
typedef HSNMP_CONTEXT* LPHSNMP_CONTEXT;
typedef HSNMP_PDU* LPHSNMP_PDU;
typedef HSNMP_VBL* LPHSNMP_VBL;

// Descriptors handed across the interface; data given out by the library is released with
// SnmpFreeDescriptor.
//
// The length of an smiOCTETS counts bytes, in a BIT STRING value (syntax 0x03) too: its copies are
// made that long, and the coder sends that many whole bytes (no unused bits) and gives a received
// one's content bytes, dropping the count of unused bits in its last byte. A caller that passed a
// count of bits would have more read from its buffer than it holds.
typedef struct {
  smiUINT32 len;  // bytes at ptr
  smiLPBYTE ptr;
} smiOCTETS;
typedef smiOCTETS* smiLPOCTETS;
typedef const smiOCTETS* smiLPCOCTETS;
typedef smiOCTETS smiOPAQUE;
typedef smiOPAQUE* smiLPOPAQUE;

typedef struct {
  smiUINT32 len;
  smiUINT32* ptr;
} smiOID;
typedef smiOID* smiLPOID;
typedef const smiOID* smiLPCOID;

typedef struct {
  smiUINT32 hipart;
  smiUINT32 lopart;
} smiCNTR64;
typedef smiCNTR64* smiLPCNTR64;

typedef struct {
  smiUINT32 syntax;
  union {
    smiINT sNumber;
    smiUINT32 uNumber;
    smiCNTR64 hNumber;
    smiOCTETS string;  // the octet kinds, BIT STRING among them; its length counts bytes
    smiOID oid;
    smiBYTE empty;
  } value;
} smiVALUE;
typedef smiVALUE* smiLPVALUE;
typedef const smiVALUE* smiLPCVALUE;

// Syntax codes: the BER tags of the value types.
enum {
  SNMP_SYNTAX_INT = 0x02,
  SNMP_SYNTAX_INT32 = 0x02,
  SNMP_SYNTAX_BITS = 0x03,  // BIT STRING; its smiOCTETS length counts bytes
  SNMP_SYNTAX_OCTETS = 0x04,
  SNMP_SYNTAX_NULL = 0x05,
  SNMP_SYNTAX_OID = 0x06,
  SNMP_SYNTAX_IPADDR = 0x40,
  SNMP_SYNTAX_CNTR32 = 0x41,
  SNMP_SYNTAX_GAUGE32 = 0x42,
  SNMP_SYNTAX_TIMETICKS = 0x43,
  SNMP_SYNTAX_OPAQUE = 0x44,
  SNMP_SYNTAX_NSAPADDR = 0x45,
  SNMP_SYNTAX_CNTR64 = 0x46,
  SNMP_SYNTAX_UINT32 = 0x47,
  SNMP_SYNTAX_NOSUCHOBJECT = 0x80,
  SNMP_SYNTAX_NOSUCHINSTANCE = 0x81,
  SNMP_SYNTAX_ENDOFMIBVIEW = 0x82
};

// PDU types: the BER tags of the PDUs.
enum {
  SNMP_PDU_GET = 0xA0,
  SNMP_PDU_GETNEXT = 0xA1,
  SNMP_PDU_RESPONSE = 0xA2,
  SNMP_PDU_SET = 0xA3,
  SNMP_PDU_V1TRAP = 0xA4,
  SNMP_PDU_GETBULK = 0xA5,
  SNMP_PDU_INFORM = 0xA6,
  SNMP_PDU_TRAP = 0xA7
};

// Agent error status values of a response.
enum {
  SNMP_ERROR_NOERROR = 0,
  SNMP_ERROR_TOOBIG = 1,
  SNMP_ERROR_NOSUCHNAME = 2,
  SNMP_ERROR_BADVALUE = 3,
  SNMP_ERROR_READONLY = 4,
  SNMP_ERROR_GENERR = 5
};

// Results, modes and states.
enum {
  SNMPAPI_FAILURE = 0,
  SNMPAPI_SUCCESS = 1,
  SNMPAPI_TRANSLATED = 0,
  SNMPAPI_UNTRANSLATED_V1 = 1,
  SNMPAPI_UNTRANSLATED_V2 = 2,
  SNMPAPI_OFF = 0,
  SNMPAPI_ON = 1
};

// Error numbers recorded by the library (SnmpGetLastError).
enum {
  SNMPAPI_ALLOC_ERROR = 2,
  SNMPAPI_CONTEXT_INVALID = 3,
  SNMPAPI_CONTEXT_UNKNOWN = 4,
  SNMPAPI_ENTITY_INVALID = 5,
  SNMPAPI_ENTITY_UNKNOWN = 6,
  SNMPAPI_INDEX_INVALID = 7,
  SNMPAPI_NOOP = 8,
  SNMPAPI_OID_INVALID = 9,
  SNMPAPI_OPERATION_INVALID = 10,
  SNMPAPI_OUTPUT_TRUNCATED = 11,
  SNMPAPI_PDU_INVALID = 12,
  SNMPAPI_SESSION_INVALID = 13,
  SNMPAPI_SYNTAX_INVALID = 14,
  SNMPAPI_VBL_INVALID = 15,
  SNMPAPI_MODE_INVALID = 16,
  SNMPAPI_SIZE_INVALID = 17,
  SNMPAPI_NOT_INITIALIZED = 18,
  SNMPAPI_MESSAGE_INVALID = 19,
  SNMPAPI_HWND_INVALID = 20,
  SNMPAPI_OTHER_ERROR = 99,
  SNMPAPI_TL_NOT_INITIALIZED = 100,
  SNMPAPI_TL_NOT_SUPPORTED = 101,
  SNMPAPI_TL_NOT_AVAILABLE = 102,
  SNMPAPI_TL_RESOURCE_ERROR = 103,
  SNMPAPI_TL_UNDELIVERABLE = 104,
  SNMPAPI_TL_SRC_INVALID = 105,
  SNMPAPI_TL_INVALID_PARAM = 106,
  SNMPAPI_TL_IN_USE = 107,
  SNMPAPI_TL_TIMEOUT = 108,
  SNMPAPI_TL_PDU_TOO_BIG = 109,
  SNMPAPI_TL_OTHER = 199
};

// Limits.
enum {
  SNMP_MAX_TASKS = 5,             // processes that may start the library at once
  SNMP_HANDLE_SLOTS = 64,         // slot 0 unused: handles 1 to 63
  SNMP_MAX_MESSAGE = 1408,        // coder buffer and receive buffer, bytes
  SNMP_MAX_COMMUNITY = 256,       // community bytes of a context
  SNMP_MAX_VARBINDS = 32,         // bindings of one list
  SNMP_MAX_NESTING = 32           // open elements of the coder
};

// Transport of an entity.
enum {
  SNMP_TRANSPORT_UDP = 0,
  SNMP_TRANSPORT_IPX = 1,
  SNMP_TRANSPORT_SERIAL = 2,
  SNMP_TRANSPORT_COUNT = 3
};
