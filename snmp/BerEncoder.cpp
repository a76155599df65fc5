// BER encoder of SNMPv1 messages, written back to front into one fixed buffer.
#include <string.h>
#include "BerCodec.h"

namespace {

const uint8_t kHighTagNumber = 0x1F;  // low five bits all 1: a multi-byte tag
const uint32_t kMinOidIds = 2;
const uint32_t kOidFirstFactor = 40;

void Fail(BerEncoder* e, uint32_t error) {
  if (!e->error) e->error = error;
}

void PutByte(BerEncoder* e, uint8_t byte) {
  if (e->error) return;
  if (e->position <= e->bufferStart) return Fail(e, SNMPAPI_OUTPUT_TRUNCATED);
  *--e->position = byte;
}

void PutLength(BerEncoder* e, size_t length) {
  if (length < 0x80) return PutByte(e, static_cast<uint8_t>(length));
  uint8_t count = 0;
  while (length) {
    PutByte(e, static_cast<uint8_t>(length & 0xFF));
    length >>= 8;
    ++count;
  }
  PutByte(e, static_cast<uint8_t>(0x80 | count));
}

void PutTag(BerEncoder* e, uint8_t tag) {
  if ((tag & kHighTagNumber) == kHighTagNumber) return Fail(e, SNMPAPI_MESSAGE_INVALID);
  PutByte(e, tag);
}

// Length and tag in front of the content written since mark; a short length and a
// one-byte tag, the usual case, go in without the general byte loop.
__attribute__((always_inline)) inline void Finish(BerEncoder* e, const uint8_t* mark, uint8_t tag) {
  if (e->error) return;
  const size_t length = static_cast<size_t>(mark - e->position);
  if (length < 0x80 && e->position - e->bufferStart >= 2 &&
      (tag & kHighTagNumber) != kHighTagNumber) {
    e->position -= 2;
    e->position[0] = tag;
    e->position[1] = static_cast<uint8_t>(length);
    return;
  }
  PutLength(e, length);
  PutTag(e, tag);
}

// Tag, length and at most four content bytes of a 32-bit INTEGER.
const size_t kMaxIntegerElement = 6;

// Most bytes one sub-identifier takes, and the first number (40 x first + second).
const size_t kMaxArcBytes = 5;
const size_t kMaxFirstArcBytes = 6;

// Base-128 groups of one number written backwards below p, which has room for them.
template <typename Number>
inline uint8_t* PutBase128Unchecked(uint8_t* p, Number value) {
  *--p = static_cast<uint8_t>(value & 0x7F);
  value >>= 7;
  while (value) {
    *--p = static_cast<uint8_t>(0x80 | (value & 0x7F));
    value >>= 7;
  }
  return p;
}

inline void Open(BerEncoder* e) {
  if (e->error) return;
  if (e->stackTop >= SNMP_MAX_NESTING) return Fail(e, SNMPAPI_OTHER_ERROR);
  e->stack[e->stackTop].end = e->elementEnd;
  e->stack[e->stackTop].mode = e->lengthMode;
  ++e->stackTop;
  e->elementEnd = e->position;
  e->lengthMode = BER_LENGTH_DEFINITE;
}

inline void Close(BerEncoder* e, uint8_t tag) {
  if (e->error) return;
  if (e->stackTop == 0) return Fail(e, SNMPAPI_OTHER_ERROR);
  Finish(e, e->elementEnd, tag);
  --e->stackTop;
  e->elementEnd = e->stack[e->stackTop].end;
  e->lengthMode = e->stack[e->stackTop].mode;
}

// Base-128 groups of one number, most significant first once read forwards.
void PutBase128(BerEncoder* e, uint64_t value) {
  PutByte(e, static_cast<uint8_t>(value & 0x7F));
  value >>= 7;
  while (value) {
    PutByte(e, static_cast<uint8_t>(0x80 | (value & 0x7F)));
    value >>= 7;
  }
}

// Fewest big-endian bytes of an unsigned number, with a 0x00 in front of a set top bit.
void PutUnsignedContent(BerEncoder* e, uint64_t value) {
  uint8_t last = 0;
  do {
    last = static_cast<uint8_t>(value & 0xFF);
    PutByte(e, last);
    value >>= 8;
  } while (value);
  if (last & 0x80) PutByte(e, 0);
}

void PutVarBinds(BerEncoder* e, const SnmpVblRecord* vbl) {
  Open(e);
  for (uint32_t i = vbl->count; i-- > 0 && !e->error;) {
    const SnmpVarBind* bind = vbl->bindings[i];
    Open(e);
    BerPutValue(e, bind->value);
    BerPutOid(e, SNMP_SYNTAX_OID, bind->name);
    Close(e, BER_TAG_SEQUENCE);
  }
  Close(e, BER_TAG_SEQUENCE);
}

// The usual message is written in one pass without a test per byte: before each binding
// and before the fixed part the room its longest encoding could take is checked once. The
// fast writer gives up (null) on an SNMPv1 Trap, on a fault and when the room may be short;
// the general writer then writes the message again and finds the fault's number.
namespace fast {

// Longest header: a one-byte tag and a length of up to three bytes (buffers stay below 64 KiB).
const size_t kMaxHeader = 4;
const size_t kMaxBufferForHeaders = 0xFFFF;
const size_t kMaxUnsignedBytes = 5;     // 32 bits and a leading 0x00
const size_t kMaxCounter64Bytes = 9;

// Tag and length in front of the content that runs from p to mark.
__attribute__((always_inline)) inline uint8_t* Header(uint8_t* p, const uint8_t* mark, uint8_t tag) {
  const size_t length = static_cast<size_t>(mark - p);
  if (length < 0x80) {
    *--p = static_cast<uint8_t>(length);
  } else if (length <= 0xFF) {
    *--p = static_cast<uint8_t>(length);
    *--p = 0x81;
  } else {
    *--p = static_cast<uint8_t>(length);
    *--p = static_cast<uint8_t>(length >> 8);
    *--p = 0x82;
  }
  *--p = tag;
  return p;
}

__attribute__((always_inline)) inline uint8_t* Integer(uint8_t* p, uint8_t tag, int32_t value) {
  uint8_t* const mark = p;
  int32_t v = value;
  for (;;) {
    const uint8_t byte = static_cast<uint8_t>(v & 0xFF);
    *--p = byte;
    v >>= 8;  // arithmetic: the sign spreads into the higher bytes
    if ((v == 0 && !(byte & 0x80)) || (v == -1 && (byte & 0x80))) break;
  }
  p[-1] = static_cast<uint8_t>(mark - p);
  p[-2] = tag;
  return p - 2;
}

inline uint8_t* Unsigned(uint8_t* p, uint8_t tag, uint64_t value) {
  uint8_t* const mark = p;
  uint8_t last = 0;
  do {
    last = static_cast<uint8_t>(value & 0xFF);
    *--p = last;
    value >>= 8;
  } while (value);
  if (last & 0x80) *--p = 0;
  p[-1] = static_cast<uint8_t>(mark - p);
  p[-2] = tag;
  return p - 2;
}

// Content of an OID of at least two sub-identifiers.
__attribute__((always_inline)) inline uint8_t* OidContent(uint8_t* p, const smiOID* oid) {
  const smiUINT32* ids = oid->ptr;
  for (uint32_t i = oid->len; i-- > kMinOidIds;) {
    const smiUINT32 id = ids[i];
    if (id < 0x80)
      *--p = static_cast<uint8_t>(id);
    else
      p = PutBase128Unchecked<uint32_t>(p, id);
  }
  return PutBase128Unchecked<uint64_t>(p, static_cast<uint64_t>(ids[0]) * kOidFirstFactor + ids[1]);
}

// Room the content of an OID takes at most; 0 when the OID cannot be written.
inline size_t OidRoom(const smiOID* oid) {
  if (!oid || oid->len < kMinOidIds || !oid->ptr) return 0;
  return kMaxFirstArcBytes + (static_cast<size_t>(oid->len) - kMinOidIds) * kMaxArcBytes;
}

// Room the content of a value takes at most; 0 when the fast writer leaves it alone.
inline size_t ValueRoom(const smiVALUE* value) {
  switch (value->syntax) {
    case SNMP_SYNTAX_INT: return kMaxIntegerElement;
    case SNMP_SYNTAX_CNTR32: case SNMP_SYNTAX_GAUGE32: case SNMP_SYNTAX_TIMETICKS:
    case SNMP_SYNTAX_UINT32: return kMaxUnsignedBytes;
    case SNMP_SYNTAX_CNTR64: return kMaxCounter64Bytes;
    case SNMP_SYNTAX_OCTETS: case SNMP_SYNTAX_IPADDR: case SNMP_SYNTAX_OPAQUE:
    case SNMP_SYNTAX_NSAPADDR:
      if (value->value.string.len && !value->value.string.ptr) return 0;
      return static_cast<size_t>(value->value.string.len) + 1;  // 1: room is never 0
    case SNMP_SYNTAX_NULL: case SNMP_SYNTAX_NOSUCHOBJECT: case SNMP_SYNTAX_NOSUCHINSTANCE:
    case SNMP_SYNTAX_ENDOFMIBVIEW: return 1;
    case SNMP_SYNTAX_OID: return OidRoom(&value->value.oid);
    default: return 0;  // BIT STRING, and what is no syntax
  }
}

// Writes a value whose room was checked.
inline uint8_t* Value(uint8_t* p, const smiVALUE* value) {
  const uint8_t tag = static_cast<uint8_t>(value->syntax);
  switch (value->syntax) {
    case SNMP_SYNTAX_INT:
      return Integer(p, tag, value->value.sNumber);
    case SNMP_SYNTAX_CNTR32: case SNMP_SYNTAX_GAUGE32: case SNMP_SYNTAX_TIMETICKS:
    case SNMP_SYNTAX_UINT32:
      return Unsigned(p, tag, value->value.uNumber);
    case SNMP_SYNTAX_CNTR64:
      return Unsigned(p, tag, (static_cast<uint64_t>(value->value.hNumber.hipart) << 32) |
                                  value->value.hNumber.lopart);
    case SNMP_SYNTAX_OID: {
      uint8_t* const mark = p;
      return Header(OidContent(p, &value->value.oid), mark, tag);
    }
    case SNMP_SYNTAX_NULL: case SNMP_SYNTAX_NOSUCHOBJECT: case SNMP_SYNTAX_NOSUCHINSTANCE:
    case SNMP_SYNTAX_ENDOFMIBVIEW:
      p[-1] = 0;
      p[-2] = tag;
      return p - 2;
    default: {  // the octet kinds
      uint8_t* const mark = p;
      const size_t n = value->value.string.len;
      p -= n;
      if (n) memcpy(p, value->value.string.ptr, n);
      return Header(p, mark, tag);
    }
  }
}

// The message written to end in the buffer that starts at start; where it begins, or null.
uint8_t* Message(uint8_t* start, uint8_t* end, const SnmpPduRecord* pdu,
                 const SnmpContextRecord* context, const SnmpVblRecord* vbl) {
  if (!BerOrdinaryPdu(pdu->type)) return nullptr;
  if (static_cast<size_t>(end - start) > kMaxBufferForHeaders) return nullptr;
  uint8_t* p = end;
  for (uint32_t i = vbl->count; i-- > 0;) {
    const SnmpVarBind* bind = vbl->bindings[i];
    const size_t nameRoom = OidRoom(bind->name);
    const size_t valueRoom = ValueRoom(bind->value);
    if (!nameRoom || !valueRoom) return nullptr;
    if (static_cast<size_t>(p - start) < nameRoom + valueRoom + 3 * kMaxHeader) return nullptr;
    uint8_t* const bindEnd = p;
    p = Value(p, bind->value);
    uint8_t* const nameEnd = p;
    p = Header(OidContent(p, bind->name), nameEnd, SNMP_SYNTAX_OID);
    p = Header(p, bindEnd, BER_TAG_SEQUENCE);
  }
  // Four headers (list, PDU, community, message) and four numbers (version, request id,
  // error status and index) around the community.
  const size_t fixedRoom = 4 * kMaxHeader + 4 * kMaxIntegerElement + context->communityLength;
  if (static_cast<size_t>(p - start) < fixedRoom) return nullptr;
  p = Header(p, end, BER_TAG_SEQUENCE);
  p = Integer(p, SNMP_SYNTAX_INT, pdu->errorIndex);
  p = Integer(p, SNMP_SYNTAX_INT, pdu->errorStatus);
  p = Integer(p, SNMP_SYNTAX_INT, pdu->requestId);
  p = Header(p, end, static_cast<uint8_t>(pdu->type));
  uint8_t* const pduStart = p;
  p -= context->communityLength;
  memcpy(p, context->community, context->communityLength);
  p = Header(p, pduStart, SNMP_SYNTAX_OCTETS);
  p = Integer(p, SNMP_SYNTAX_INT, 0);
  return Header(p, end, BER_TAG_SEQUENCE);
}

}  // namespace fast

}  // namespace

void BerEncoderInit(BerEncoder* e, uint8_t* buffer, size_t size) {
  // The nesting stack is written before it is read, so only the scalars are set.
  e->bufferStart = buffer;
  e->position = buffer + size;
  e->elementEnd = e->position;
  e->lengthMode = BER_LENGTH_DEFINITE;
  e->stackTop = 0;
  e->error = 0;
}

void BerOpen(BerEncoder* e) { Open(e); }

void BerClose(BerEncoder* e, uint8_t tag) { Close(e, tag); }

void BerPutInteger(BerEncoder* e, uint8_t tag, int32_t value) {
  if (!e->error && e->position - e->bufferStart >= static_cast<ptrdiff_t>(kMaxIntegerElement) &&
      (tag & kHighTagNumber) != kHighTagNumber) {
    // Room for the longest form: content, length and tag written straight in.
    uint8_t* p = e->position;
    int32_t v = value;
    for (;;) {
      const uint8_t byte = static_cast<uint8_t>(v & 0xFF);
      *--p = byte;
      v >>= 8;  // arithmetic: the sign spreads into the higher bytes
      if ((v == 0 && !(byte & 0x80)) || (v == -1 && (byte & 0x80))) break;
    }
    const uint8_t length = static_cast<uint8_t>(e->position - p);
    *--p = length;
    *--p = tag;
    e->position = p;
    return;
  }
  const uint8_t* mark = e->position;
  int64_t v = value;
  for (;;) {
    uint8_t byte = static_cast<uint8_t>(v & 0xFF);
    PutByte(e, byte);
    v >>= 8;  // arithmetic: the sign spreads into the higher bytes
    if ((v == 0 && !(byte & 0x80)) || (v == -1 && (byte & 0x80)) || e->error) break;
  }
  Finish(e, mark, tag);
}

void BerPutUnsigned(BerEncoder* e, uint8_t tag, uint32_t value) {
  const uint8_t* mark = e->position;
  PutUnsignedContent(e, value);
  Finish(e, mark, tag);
}

void BerPutCounter64(BerEncoder* e, uint8_t tag, uint64_t value) {
  const uint8_t* mark = e->position;
  PutUnsignedContent(e, value);
  Finish(e, mark, tag);
}

void BerPutOctets(BerEncoder* e, uint8_t tag, const uint8_t* data, size_t length) {
  if (e->error) return;
  if (length > static_cast<size_t>(e->position - e->bufferStart))
    return Fail(e, SNMPAPI_OUTPUT_TRUNCATED);
  const uint8_t* mark = e->position;
  e->position -= length;
  if (length) memcpy(e->position, data, length);
  Finish(e, mark, tag);
}

void BerPutOid(BerEncoder* e, uint8_t tag, const smiOID* oid) {
  if (e->error) return;
  if (!oid || oid->len < kMinOidIds || !oid->ptr) return Fail(e, SNMPAPI_OID_INVALID);
  const uint8_t* mark = e->position;
  const uint64_t first = static_cast<uint64_t>(oid->ptr[0]) * kOidFirstFactor + oid->ptr[1];
  const size_t room = static_cast<size_t>(e->position - e->bufferStart);
  if (room >= kMaxFirstArcBytes &&
      (room - kMaxFirstArcBytes) / kMaxArcBytes >= oid->len - kMinOidIds) {
    // Room for the longest encoding: written straight in, no byte tested on its own.
    uint8_t* p = e->position;
    for (uint32_t i = oid->len; i-- > kMinOidIds;) p = PutBase128Unchecked<uint32_t>(p, oid->ptr[i]);
    e->position = PutBase128Unchecked<uint64_t>(p, first);
  } else {
    for (uint32_t i = oid->len; i-- > kMinOidIds && !e->error;) PutBase128(e, oid->ptr[i]);
    PutBase128(e, first);
  }
  Finish(e, mark, tag);
}

void BerPutValue(BerEncoder* e, const smiVALUE* value) {
  if (e->error) return;
  const uint8_t tag = static_cast<uint8_t>(value->syntax);
  switch (value->syntax) {
    case SNMP_SYNTAX_INT:
      return BerPutInteger(e, tag, value->value.sNumber);
    case SNMP_SYNTAX_CNTR32:
    case SNMP_SYNTAX_GAUGE32:
    case SNMP_SYNTAX_TIMETICKS:
    case SNMP_SYNTAX_UINT32:
      return BerPutUnsigned(e, tag, value->value.uNumber);
    case SNMP_SYNTAX_CNTR64:
      return BerPutCounter64(e, tag,
                             (static_cast<uint64_t>(value->value.hNumber.hipart) << 32) |
                                 value->value.hNumber.lopart);
    case SNMP_SYNTAX_OCTETS:
    case SNMP_SYNTAX_IPADDR:
    case SNMP_SYNTAX_OPAQUE:
    case SNMP_SYNTAX_NSAPADDR:
      return BerPutOctets(e, tag, value->value.string.ptr, value->value.string.len);
    case SNMP_SYNTAX_BITS: {
      // The descriptor counts whole bytes, so no bits of the last one are unused.
      const uint8_t* mark = e->position;
      if (value->value.string.len > static_cast<size_t>(e->position - e->bufferStart))
        return Fail(e, SNMPAPI_OUTPUT_TRUNCATED);
      e->position -= value->value.string.len;
      if (value->value.string.len)
        memcpy(e->position, value->value.string.ptr, value->value.string.len);
      PutByte(e, 0);
      return Finish(e, mark, tag);
    }
    case SNMP_SYNTAX_NULL:
    case SNMP_SYNTAX_NOSUCHOBJECT:
    case SNMP_SYNTAX_NOSUCHINSTANCE:
    case SNMP_SYNTAX_ENDOFMIBVIEW:
      return Finish(e, e->position, tag);
    case SNMP_SYNTAX_OID:
      return BerPutOid(e, tag, &value->value.oid);
    default:
      return Fail(e, SNMPAPI_MESSAGE_INVALID);
  }
}

bool BerEncodeMessage(BerEncoder* e, const SnmpPduRecord* pdu, const SnmpContextRecord* context) {
  auto* list = static_cast<const SnmpVblRecord*>(SnmpHandleOfKind(pdu->vbl, SNMP_KIND_VBL));
  if (list && !e->error && e->stackTop == 0) {
    if (uint8_t* start = fast::Message(e->bufferStart, e->position, pdu, context, list)) {
      e->position = start;
      return true;
    }
  }
  return BerEncodeMessageGeneral(e, pdu, context);
}

bool BerEncodeMessageGeneral(BerEncoder* e, const SnmpPduRecord* pdu,
                             const SnmpContextRecord* context) {
  Open(e);
  Open(e);
  auto* vbl = static_cast<const SnmpVblRecord*>(SnmpHandleOfKind(pdu->vbl, SNMP_KIND_VBL));
  if (!vbl) Fail(e, SNMPAPI_ALLOC_ERROR);
  if (!e->error) PutVarBinds(e, vbl);
  if (BerOrdinaryPdu(pdu->type)) {
    BerPutInteger(e, SNMP_SYNTAX_INT, pdu->errorIndex);
    BerPutInteger(e, SNMP_SYNTAX_INT, pdu->errorStatus);
    BerPutInteger(e, SNMP_SYNTAX_INT, pdu->requestId);
  } else if (pdu->type == SNMP_PDU_V1TRAP) {
    BerPutUnsigned(e, SNMP_SYNTAX_TIMETICKS, pdu->trap.timeStamp);
    BerPutInteger(e, SNMP_SYNTAX_INT, pdu->trap.specificTrap);
    BerPutInteger(e, SNMP_SYNTAX_INT, pdu->trap.genericTrap);
    BerPutOctets(e, SNMP_SYNTAX_IPADDR, pdu->trap.agentAddress.ptr, pdu->trap.agentAddress.len);
    BerPutOid(e, SNMP_SYNTAX_OID, &pdu->trap.enterprise);
  } else {
    Fail(e, SNMPAPI_MESSAGE_INVALID);
  }
  Close(e, static_cast<uint8_t>(pdu->type));
  BerPutOctets(e, SNMP_SYNTAX_OCTETS, context->community, context->communityLength);
  BerPutUnsigned(e, SNMP_SYNTAX_INT, 0);
  Close(e, BER_TAG_SEQUENCE);
  return e->error == 0;
}
