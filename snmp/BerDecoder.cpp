// BER decoder of SNMPv1 messages: reads forwards, never past the element or buffer end.
#include <stdlib.h>
#include <string.h>
#include "BerCodec.h"
#include "Snmp.h"

namespace {

const uint8_t kHighTagNumber = 0x1F;
const uint8_t kIndefinite = 0x80;
const uint32_t kMaxInt32Bytes = 4;      // 5 when the first is 0x00
const uint32_t kMaxCounter64Bytes = 8;  // 9 when the first is 0x00
const uint32_t kOidStackIds = 128;      // sub-identifiers decoded without an allocation
const uint32_t kOidFirstFactor = 40;
const uint32_t kMaxBitStringUnused = 7;

void Fail(BerDecoder* d, uint32_t error) {
  if (!d->error) d->error = error;
}

size_t Left(const BerDecoder* d) { return static_cast<size_t>(d->elementEnd - d->position); }

bool GetByte(BerDecoder* d, uint8_t* byte) {
  if (d->error) return false;
  if (d->position >= d->elementEnd) {
    Fail(d, SNMPAPI_OUTPUT_TRUNCATED);
    return false;
  }
  *byte = *d->position++;
  return true;
}

// Reads a tag and a length and enters the element; the general form of Enter.
void EnterSlow(BerDecoder* d, uint8_t* tag) {
  uint8_t byte = 0;
  if (!GetByte(d, &byte)) return;
  if ((byte & kHighTagNumber) == kHighTagNumber) return Fail(d, SNMPAPI_MESSAGE_INVALID);
  *tag = byte;
  uint8_t first = 0;
  if (!GetByte(d, &first)) return;
  bool indefinite = first == kIndefinite;
  size_t length = first;
  if (first > kIndefinite) {
    length = 0;
    for (uint8_t count = first & 0x7F; count > 0; --count) {
      if (!GetByte(d, &byte)) return;
      if (length > (SIZE_MAX >> 8)) return Fail(d, SNMPAPI_OUTPUT_TRUNCATED);
      length = (length << 8) | byte;
    }
  }
  if (d->stackTop >= SNMP_MAX_NESTING) return Fail(d, SNMPAPI_OTHER_ERROR);
  if (!indefinite && length > Left(d)) return Fail(d, SNMPAPI_OUTPUT_TRUNCATED);
  d->stack[d->stackTop].end = d->elementEnd;
  d->stack[d->stackTop].mode = d->lengthMode;
  ++d->stackTop;
  if (indefinite) {
    d->lengthMode = BER_LENGTH_INDEFINITE;
  } else {
    d->lengthMode = BER_LENGTH_DEFINITE;
    d->elementEnd = d->position + length;
  }
}

// Enters the next element. Nearly every element of a message has a one-byte tag and a
// one-byte length, which are taken here without the general loop.
__attribute__((always_inline)) inline void Enter(BerDecoder* d, uint8_t* tag) {
  *tag = 0;
  if (d->error) return;
  const uint8_t* p = d->position;
  const size_t left = Left(d);
  if (left < 2 || p[1] >= kIndefinite) return EnterSlow(d, tag);
  const uint8_t byte = p[0];
  if ((byte & kHighTagNumber) == kHighTagNumber) return Fail(d, SNMPAPI_MESSAGE_INVALID);
  *tag = byte;
  const size_t length = p[1];
  if (d->stackTop >= SNMP_MAX_NESTING) return Fail(d, SNMPAPI_OTHER_ERROR);
  if (length > left - 2) {
    d->position = p + 2;
    return Fail(d, SNMPAPI_OUTPUT_TRUNCATED);
  }
  d->stack[d->stackTop].end = d->elementEnd;
  d->stack[d->stackTop].mode = d->lengthMode;
  ++d->stackTop;
  d->lengthMode = BER_LENGTH_DEFINITE;
  d->position = p + 2;
  d->elementEnd = p + 2 + length;
}

__attribute__((always_inline)) inline void EnterExpect(BerDecoder* d, uint8_t tag) {
  uint8_t got = 0;
  Enter(d, &got);
  if (!d->error && got != tag) Fail(d, SNMPAPI_MESSAGE_INVALID);
}

// Leaves the element whose content has been read.
__attribute__((always_inline)) inline void Leave(BerDecoder* d) {
  if (d->error) return;
  if (d->stackTop == 0) return Fail(d, SNMPAPI_OTHER_ERROR);
  if (d->lengthMode == BER_LENGTH_DEFINITE) {
    if (d->position != d->elementEnd) return Fail(d, SNMPAPI_MESSAGE_INVALID);
  } else {
    for (int i = 0; i < 2; ++i) {
      uint8_t byte = 0;
      if (!GetByte(d, &byte)) return;
      if (byte != 0) return Fail(d, SNMPAPI_MESSAGE_INVALID);
    }
  }
  --d->stackTop;
  d->elementEnd = d->stack[d->stackTop].end;
  d->lengthMode = d->stack[d->stackTop].mode;
}

// Content bytes of a primitive element, which runs to its end.
size_t ContentLength(const BerDecoder* d) { return d->error ? 0 : Left(d); }

// Big-endian number of the element's content; limit bytes, or limit + 1 after a 0x00.
uint64_t ReadNumber(BerDecoder* d, uint32_t limit, bool sign) {
  size_t n = ContentLength(d);
  if (d->error) return 0;
  if (n == 0) {
    Fail(d, SNMPAPI_OUTPUT_TRUNCATED);
    return 0;
  }
  const uint8_t first = d->position[0];
  if (n > limit + (first == 0 ? 1u : 0u)) {
    Fail(d, SNMPAPI_OUTPUT_TRUNCATED);
    return 0;
  }
  uint64_t value = (sign && (first & 0x80)) ? ~static_cast<uint64_t>(0) : 0;
  for (size_t i = 0; i < n; ++i) value = (value << 8) | d->position[i];
  d->position += n;
  return value;
}

// A whole number element of one to four content bytes, the usual case, read in one step
// with the same result as entering it, reading the number and leaving it; false (nothing
// read) when the element needs the general way.
__attribute__((always_inline)) inline bool ReadSmallNumber(BerDecoder* d, uint8_t tag, bool sign,
                                                           uint32_t* value) {
  if (d->error || d->stackTop >= SNMP_MAX_NESTING) return false;
  const uint8_t* p = d->position;
  const size_t left = Left(d);
  if (left < 3 || p[0] != tag) return false;
  const size_t n = p[1];
  if (n == 0 || n > kMaxInt32Bytes || n > left - 2) return false;
  uint32_t v = (sign && (p[2] & 0x80)) ? 0xFFFFFFFFu : 0;
  for (size_t i = 0; i < n; ++i) v = (v << 8) | p[2 + i];
  d->position = p + 2 + n;
  *value = v;
  return true;
}

// An array of sub-identifiers that starts on the stack; reused from binding to binding.
struct OidBuffer {
  smiUINT32 local[kOidStackIds];
  smiUINT32* ids = local;
  size_t count = 0;
  size_t capacity = kOidStackIds;
  OidBuffer() {}
  OidBuffer(const OidBuffer&) = delete;
  OidBuffer& operator=(const OidBuffer&) = delete;
  ~OidBuffer() {
    if (ids != local) free(ids);
  }
  // Room for at least n sub-identifiers; what is stored already is kept.
  bool Reserve(size_t n) {
    if (n <= capacity) return true;
    size_t grown = capacity;
    while (grown < n) grown *= 2;
    auto* bigger = static_cast<smiUINT32*>(malloc(grown * sizeof(smiUINT32)));
    if (!bigger) return false;
    memcpy(bigger, ids, count * sizeof(smiUINT32));
    if (ids != local) free(ids);
    ids = bigger;
    capacity = grown;
    return true;
  }
};

// The content of an OBJECT IDENTIFIER element, already entered. Every byte ends at most one
// number and the first number gives two sub-identifiers, so the content length plus one
// bounds the count and the array is sized once before the loop.
void ReadOidContent(BerDecoder* d, OidBuffer* oid) {
  oid->count = 0;
  if (d->error) return;
  const uint8_t* p = d->position;
  const uint8_t* const end = d->elementEnd;
  if (p == end) return Fail(d, SNMPAPI_MESSAGE_INVALID);
  if (!oid->Reserve(static_cast<size_t>(end - p) + 1)) return Fail(d, SNMPAPI_ALLOC_ERROR);
  smiUINT32* out = oid->ids;
  // The first number holds the first two sub-identifiers and may exceed 32 bits by 80.
  {
    const uint64_t limit = 0xFFFFFFFFull + 2u * kOidFirstFactor;
    uint64_t value = 0;
    uint8_t byte = 0;
    do {
      if (p >= end) return Fail(d, SNMPAPI_OUTPUT_TRUNCATED);
      byte = *p++;
      value = (value << 7) | (byte & 0x7F);
      if (value > limit) return Fail(d, SNMPAPI_OUTPUT_TRUNCATED);
    } while (byte & 0x80);
    uint32_t arc = value >= 2 * kOidFirstFactor ? 2 : static_cast<uint32_t>(value / kOidFirstFactor);
    *out++ = arc;
    *out++ = static_cast<smiUINT32>(value - arc * kOidFirstFactor);
  }
  while (p < end) {
    uint32_t byte = *p++;
    if (byte < 0x80) {  // most sub-identifiers are below 128
      *out++ = byte;
      continue;
    }
    uint64_t value = byte & 0x7F;
    do {
      if (p >= end) return Fail(d, SNMPAPI_OUTPUT_TRUNCATED);
      byte = *p++;
      value = (value << 7) | (byte & 0x7F);
      if (value > 0xFFFFFFFFull) return Fail(d, SNMPAPI_OUTPUT_TRUNCATED);
    } while (byte & 0x80);
    *out++ = static_cast<smiUINT32>(value);
  }
  oid->count = static_cast<size_t>(out - oid->ids);
  d->position = p;
}

void ReadOid(BerDecoder* d, uint8_t tag, OidBuffer* oid) {
  EnterExpect(d, tag);
  ReadOidContent(d, oid);
  Leave(d);
}

// A value of a binding, entered with its tag as syntax; data points into the message.
void ReadValueContent(BerDecoder* d, uint8_t syntax, smiVALUE* value, OidBuffer* oidValue) {
  memset(value, 0, sizeof(*value));
  value->syntax = syntax;
  switch (syntax) {
    case SNMP_SYNTAX_INT:
      value->value.sNumber = static_cast<smiINT>(ReadNumber(d, kMaxInt32Bytes, true));
      return;
    case SNMP_SYNTAX_CNTR32:
    case SNMP_SYNTAX_GAUGE32:
    case SNMP_SYNTAX_TIMETICKS:
    case SNMP_SYNTAX_UINT32:
      value->value.uNumber = static_cast<smiUINT32>(ReadNumber(d, kMaxInt32Bytes, false));
      return;
    case SNMP_SYNTAX_CNTR64: {
      uint64_t v = ReadNumber(d, kMaxCounter64Bytes, false);
      value->value.hNumber.hipart = static_cast<smiUINT32>(v >> 32);
      value->value.hNumber.lopart = static_cast<smiUINT32>(v);
      return;
    }
    case SNMP_SYNTAX_OCTETS:
    case SNMP_SYNTAX_IPADDR:
    case SNMP_SYNTAX_OPAQUE:
    case SNMP_SYNTAX_NSAPADDR: {
      size_t n = ContentLength(d);
      value->value.string.len = static_cast<smiUINT32>(n);
      value->value.string.ptr = n ? const_cast<uint8_t*>(d->position) : nullptr;
      d->position += n;
      return;
    }
    case SNMP_SYNTAX_BITS: {
      // The descriptor counts whole bytes; the unused-bit count is checked and dropped.
      uint8_t unused = 0;
      if (!GetByte(d, &unused)) return;
      if (unused > kMaxBitStringUnused) return Fail(d, SNMPAPI_MESSAGE_INVALID);
      size_t n = ContentLength(d);
      value->value.string.len = static_cast<smiUINT32>(n);
      value->value.string.ptr = n ? const_cast<uint8_t*>(d->position) : nullptr;
      d->position += n;
      return;
    }
    case SNMP_SYNTAX_NULL:
    case SNMP_SYNTAX_NOSUCHOBJECT:
    case SNMP_SYNTAX_NOSUCHINSTANCE:
    case SNMP_SYNTAX_ENDOFMIBVIEW:
      if (ContentLength(d) != 0) Fail(d, SNMPAPI_MESSAGE_INVALID);
      return;
    case SNMP_SYNTAX_OID:
      ReadOidContent(d, oidValue);
      value->value.oid.len = static_cast<smiUINT32>(oidValue->count);
      value->value.oid.ptr = oidValue->ids;
      return;
    default:
      return Fail(d, SNMPAPI_MESSAGE_INVALID);
  }
}

// Where the bindings of one received list are laid: one block sized from the length of
// the variable-bindings sequence, so that a list costs one allocation however many
// bindings it holds. A binding that would not fit gets a block of its own.
struct BindingArena {
  unsigned char* start = nullptr;
  size_t size = 0;
  size_t used = 0;
};

// Bytes the bindings of a sequence of length content bytes can need at most. Each binding
// takes at least 7 bytes (two headers of a sequence and a value, an OID of one byte), every
// content byte adds at most one sub-identifier of 4 bytes, and each binding rounds its parts
// up by less than 32 bytes.
size_t ArenaBound(size_t length) {
  const size_t kMinBindingBytes = 7;
  const size_t kRoundingBytes = 32;
  size_t bindings = length / kMinBindingBytes + 1;
  if (bindings > SNMP_MAX_VARBINDS) bindings = SNMP_MAX_VARBINDS;
  return bindings * (SnmpBindingSize(0, 0) + kRoundingBytes) + length * sizeof(smiUINT32);
}

// Largest shared block; a longer sequence gives each binding a block of its own.
const size_t kMaxArenaBytes = 64 * 1024;

void OpenArena(SnmpVblRecord* vbl, BindingArena* arena, size_t length) {
  if (length == 0 || vbl->decodedBlock) return;
  const size_t size = ArenaBound(length);
  if (size > kMaxArenaBytes) return;
  arena->start = static_cast<unsigned char*>(SnmpBlockAlloc(size));
  if (!arena->start) return;  // the bindings then fall back to blocks of their own
  arena->size = size;
  vbl->decodedBlock = arena->start;
  vbl->decodedSize = size;
}

// Adds a decoded binding to the list, filled with its name and value.
void AppendDecoded(BerDecoder* d, SnmpVblRecord* vbl, BindingArena* arena,
                   const OidBuffer& name, const smiVALUE& value, const OidBuffer& oidValue) {
  const void* source = nullptr;
  size_t dataBytes = 0;
  if (value.syntax == SNMP_SYNTAX_OID) {
    source = oidValue.ids;
    dataBytes = oidValue.count * sizeof(smiUINT32);
  } else if (SnmpSyntaxOwnsData(value.syntax)) {
    source = value.value.string.ptr;
    dataBytes = value.value.string.len;
  }
  void* data = nullptr;
  SnmpVarBind* bind = nullptr;
  const size_t size = SnmpBindingSize(name.count, dataBytes);
  if (arena->start && size <= arena->size - arena->used) {
    bind = SnmpLayBinding(arena->start + arena->used, name.count, dataBytes, &data);
    arena->used += size;
  } else {
    bind = SnmpAllocBinding(name.count, dataBytes, &data);
    if (!bind) return Fail(d, SNMPAPI_ALLOC_ERROR);
  }
  bind->name->len = static_cast<smiUINT32>(name.count);
  memcpy(bind->name->ptr, name.ids, name.count * sizeof(smiUINT32));
  *bind->value = value;
  if (value.syntax == SNMP_SYNTAX_OID) {
    bind->value->value.oid.ptr = static_cast<smiUINT32*>(data);
  } else if (SnmpSyntaxOwnsData(value.syntax)) {
    bind->value->value.string.ptr = static_cast<smiLPBYTE>(data);
  }
  if (dataBytes) memcpy(data, source, dataBytes);
  vbl->bindings[vbl->count++] = bind;
}

void ReadVarBinds(BerDecoder* d, SnmpVblRecord* vbl) {
  EnterExpect(d, BER_TAG_SEQUENCE);
  BindingArena arena;
  if (!d->error && d->lengthMode == BER_LENGTH_DEFINITE) OpenArena(vbl, &arena, Left(d));
  OidBuffer name;
  OidBuffer oidValue;
  while (!d->error && d->position < d->elementEnd) {
    if (vbl->count >= SNMP_MAX_VARBINDS) return Fail(d, SNMPAPI_OUTPUT_TRUNCATED);
    EnterExpect(d, BER_TAG_SEQUENCE);
    ReadOid(d, SNMP_SYNTAX_OID, &name);
    uint8_t syntax = 0;
    Enter(d, &syntax);
    if (!d->error && !SnmpSyntaxKnown(syntax)) Fail(d, SNMPAPI_MESSAGE_INVALID);
    smiVALUE value;
    if (!d->error) ReadValueContent(d, syntax, &value, &oidValue);
    Leave(d);
    Leave(d);
    if (d->error) return;
    AppendDecoded(d, vbl, &arena, name, value, oidValue);
    if (d->error) return;
  }
  Leave(d);
}

// Copies data into newly allocated memory of its own (none when empty).
template <typename T>
bool CopyOut(const T* data, size_t count, T** out) {
  *out = nullptr;
  if (count == 0) return true;
  *out = static_cast<T*>(malloc(count * sizeof(T)));
  if (!*out) return false;
  memcpy(*out, data, count * sizeof(T));
  return true;
}

void ReadTrapFields(BerDecoder* d, SnmpPduRecord* pdu) {
  OidBuffer enterprise;
  ReadOid(d, SNMP_SYNTAX_OID, &enterprise);
  EnterExpect(d, SNMP_SYNTAX_IPADDR);
  const uint8_t* agent = d->position;
  size_t agentLength = ContentLength(d);
  d->position += agentLength;
  Leave(d);
  pdu->trap.genericTrap = BerReadInteger(d, SNMP_SYNTAX_INT);
  pdu->trap.specificTrap = BerReadInteger(d, SNMP_SYNTAX_INT);
  pdu->trap.timeStamp = BerReadUnsigned(d, SNMP_SYNTAX_TIMETICKS);
  if (d->error) return;
  if (!CopyOut(enterprise.ids, enterprise.count, &pdu->trap.enterprise.ptr) ||
      !CopyOut(agent, agentLength, &pdu->trap.agentAddress.ptr)) {
    SnmpFreeTrapFields(&pdu->trap);
    return Fail(d, SNMPAPI_ALLOC_ERROR);
  }
  pdu->trap.enterprise.len = static_cast<smiUINT32>(enterprise.count);
  pdu->trap.agentAddress.len = static_cast<smiUINT32>(agentLength);
}

// The usual message is read in one pass: one-byte tags, definite lengths of at most two
// bytes, numbers of one to four bytes, an ordinary PDU (no SNMPv1 Trap fields) and values
// of the common syntaxes, each binding laid straight into its place in the list's block.
// The fast reader gives up (false) on any other form and on every fault; the general reader
// then reads the message again, since it knows every form and the number of every fault.
namespace fast {

// Enters an element of tag that lies inside [p, end): p moves past its header and the end of
// its content is returned; null when the element is not in the usual form.
__attribute__((always_inline)) inline const uint8_t* Enter(const uint8_t*& p, const uint8_t* end,
                                                           uint8_t tag) {
  if (end - p < 2 || p[0] != tag) return nullptr;
  size_t length = p[1];
  const uint8_t* q = p + 2;
  if (length >= kIndefinite) {
    if (length == 0x81 && end - q >= 1) {
      length = q[0];
      q += 1;
    } else if (length == 0x82 && end - q >= 2) {
      length = (static_cast<size_t>(q[0]) << 8) | q[1];
      q += 2;
    } else {
      return nullptr;
    }
  }
  if (length > static_cast<size_t>(end - q)) return nullptr;
  p = q;
  return q + length;
}

// A number of one to four content bytes in [p, end).
__attribute__((always_inline)) inline bool Number(const uint8_t* p, const uint8_t* end, bool sign,
                                                  uint32_t* value) {
  const size_t n = static_cast<size_t>(end - p);
  if (n == 0 || n > kMaxInt32Bytes) return false;
  uint32_t v = (sign && (p[0] & 0x80)) ? 0xFFFFFFFFu : 0;
  for (size_t i = 0; i < n; ++i) v = (v << 8) | p[i];
  *value = v;
  return true;
}

// An INTEGER element; p moves past it.
__attribute__((always_inline)) inline bool Integer(const uint8_t*& p, const uint8_t* end,
                                                   int32_t* value) {
  const uint8_t* q = p;
  const uint8_t* contentEnd = Enter(q, end, SNMP_SYNTAX_INT);
  uint32_t v = 0;
  if (!contentEnd || !Number(q, contentEnd, true, &v)) return false;
  *value = static_cast<int32_t>(v);
  p = contentEnd;
  return true;
}

// The sub-identifiers of the OID content [p, end) written to out, which has room for
// (end - p) + 1 of them; their count, or 0 when the content is empty, starts with a number
// of more than one byte, ends inside a number or holds one above 32 bits.
inline size_t Oid(const uint8_t* p, const uint8_t* end, smiUINT32* out) {
  if (p >= end || p[0] >= 0x80) return 0;
  const uint32_t first = *p++;
  const uint32_t arc = first >= 2 * kOidFirstFactor ? 2 : first / kOidFirstFactor;
  out[0] = arc;
  out[1] = first - arc * kOidFirstFactor;
  smiUINT32* o = out + 2;
  while (p < end) {
    uint32_t four;
    if (end - p >= 4 && (memcpy(&four, p, 4), (four & 0x80808080u) == 0)) {
      // Four sub-identifiers below 128, the usual kind, at once.
      o[0] = p[0];
      o[1] = p[1];
      o[2] = p[2];
      o[3] = p[3];
      o += 4;
      p += 4;
      continue;
    }
    uint32_t byte = *p++;
    if (byte < 0x80) {
      *o++ = byte;
      continue;
    }
    uint64_t value = byte & 0x7F;
    do {
      if (p >= end) return 0;
      byte = *p++;
      value = (value << 7) | (byte & 0x7F);
      if (value > 0xFFFFFFFFull) return 0;
    } while (byte & 0x80);
    *o++ = static_cast<smiUINT32>(value);
  }
  return static_cast<size_t>(o - out);
}

// The content [p, listEnd) of a variable-bindings sequence, laid into one block of the list.
bool VarBinds(const uint8_t* p, const uint8_t* listEnd, SnmpVblRecord* vbl) {
  const size_t length = static_cast<size_t>(listEnd - p);
  if (length == 0) return true;
  const size_t size = ArenaBound(length);
  if (size > kMaxArenaBytes) return false;
  auto* arena = static_cast<unsigned char*>(SnmpBlockAlloc(size));
  if (!arena) return false;
  vbl->decodedBlock = arena;
  vbl->decodedSize = size;
  size_t used = 0;
  while (p < listEnd) {
    if (vbl->count >= SNMP_MAX_VARBINDS) return false;
    const uint8_t* bindEnd = Enter(p, listEnd, BER_TAG_SEQUENCE);
    if (!bindEnd) return false;
    const uint8_t* nameEnd = Enter(p, bindEnd, SNMP_SYNTAX_OID);
    if (!nameEnd) return false;
    const uint8_t* name = p;
    p = nameEnd;
    if (bindEnd - p < 2) return false;
    const uint8_t syntax = p[0];
    const uint8_t* valueEnd = Enter(p, bindEnd, syntax);
    if (!valueEnd || valueEnd != bindEnd) return false;
    const size_t n = static_cast<size_t>(valueEnd - p);
    // The most the binding can take: the name's and an OID value's sub-identifiers are at
    // most one per content byte plus one.
    const size_t most = SNMP_BINDING_HEAD + (static_cast<size_t>(nameEnd - name) + 1 + n + 1) *
                        sizeof(smiUINT32) + SNMP_BINDING_ALIGN;
    if (most > size - used) return false;
    unsigned char* raw = arena + used;
    auto* block = reinterpret_cast<SnmpBindingBlock*>(raw);
    auto* ids = reinterpret_cast<smiUINT32*>(raw + SNMP_BINDING_HEAD);
    const size_t count = Oid(name, nameEnd, ids);
    if (count == 0) return false;
    unsigned char* data = raw + SNMP_BINDING_HEAD + count * sizeof(smiUINT32);
    smiVALUE& value = block->value;
    memset(&value, 0, sizeof(value));
    value.syntax = syntax;
    size_t dataBytes = 0;
    switch (syntax) {
      case SNMP_SYNTAX_INT:
        if (!Number(p, valueEnd, true, reinterpret_cast<uint32_t*>(&value.value.sNumber)))
          return false;
        break;
      case SNMP_SYNTAX_CNTR32: case SNMP_SYNTAX_GAUGE32: case SNMP_SYNTAX_TIMETICKS:
      case SNMP_SYNTAX_UINT32:
        if (!Number(p, valueEnd, false, &value.value.uNumber)) return false;
        break;
      case SNMP_SYNTAX_OCTETS: case SNMP_SYNTAX_IPADDR: case SNMP_SYNTAX_OPAQUE:
      case SNMP_SYNTAX_NSAPADDR:
        value.value.string.len = static_cast<smiUINT32>(n);
        if (n) {
          memcpy(data, p, n);
          value.value.string.ptr = data;
        }
        dataBytes = n;
        break;
      case SNMP_SYNTAX_NULL: case SNMP_SYNTAX_NOSUCHOBJECT: case SNMP_SYNTAX_NOSUCHINSTANCE:
      case SNMP_SYNTAX_ENDOFMIBVIEW:
        if (n) return false;
        break;
      case SNMP_SYNTAX_OID: {
        auto* valueIds = reinterpret_cast<smiUINT32*>(data);
        const size_t valueCount = Oid(p, valueEnd, valueIds);
        if (valueCount == 0) return false;
        value.value.oid.len = static_cast<smiUINT32>(valueCount);
        value.value.oid.ptr = valueIds;
        dataBytes = valueCount * sizeof(smiUINT32);
        break;
      }
      default:  // BIT STRING, Counter64 and what is no syntax: the general reader
        return false;
    }
    block->bind.name = &block->name;
    block->bind.value = &block->value;
    block->name.len = static_cast<smiUINT32>(count);
    block->name.ptr = ids;
    used += SnmpBindingSize(count, dataBytes);
    vbl->bindings[vbl->count++] = &block->bind;
    p = bindEnd;
  }
  return true;
}

// The whole message in [p, end), into pdu, context and the empty list vbl.
bool Message(const uint8_t* p, const uint8_t* end, SnmpPduRecord* pdu,
             SnmpContextRecord* context, SnmpVblRecord* vbl) {
  if (!p) return false;
  const uint8_t* messageEnd = Enter(p, end, BER_TAG_SEQUENCE);
  if (!messageEnd) return false;
  int32_t version = -1;
  if (!Integer(p, messageEnd, &version) || version != 0) return false;
  const uint8_t* communityEnd = Enter(p, messageEnd, SNMP_SYNTAX_OCTETS);
  if (!communityEnd) return false;
  const size_t communityLength = static_cast<size_t>(communityEnd - p);
  if (communityLength > SNMP_MAX_COMMUNITY) return false;
  const uint8_t type = communityEnd < messageEnd ? communityEnd[0] : 0;
  if (!BerOrdinaryPdu(type)) return false;  // an SNMPv1 Trap, or no PDU: the general reader
  memcpy(context->community, p, communityLength);
  context->communityLength = static_cast<uint32_t>(communityLength);
  p = communityEnd;
  const uint8_t* pduEnd = Enter(p, messageEnd, type);
  if (pduEnd != messageEnd) return false;
  int32_t requestId = 0, errorStatus = 0, errorIndex = 0;
  if (!Integer(p, pduEnd, &requestId) || !Integer(p, pduEnd, &errorStatus) ||
      !Integer(p, pduEnd, &errorIndex))
    return false;
  const uint8_t* listEnd = Enter(p, pduEnd, BER_TAG_SEQUENCE);
  if (listEnd != pduEnd || !VarBinds(p, listEnd, vbl)) return false;
  pdu->type = type;
  pdu->requestId = requestId;
  pdu->errorStatus = errorStatus;
  pdu->errorIndex = errorIndex;
  return true;
}

}  // namespace fast

}  // namespace

void BerDecoderInit(BerDecoder* d, const uint8_t* data, size_t size) {
  // The nesting stack is written before it is read, so only the scalars start at zero.
  d->stackTop = 0;
  d->error = 0;
  d->bufferStart = data;
  d->position = data;
  d->elementEnd = data ? data + size : data;
  d->lengthMode = BER_LENGTH_DEFINITE;
}

void BerReadOpen(BerDecoder* d, uint8_t* tag) { Enter(d, tag); }

void BerReadOpenExpect(BerDecoder* d, uint8_t tag) { EnterExpect(d, tag); }

void BerReadClose(BerDecoder* d) { Leave(d); }

int32_t BerReadInteger(BerDecoder* d, uint8_t tag) {
  uint32_t small = 0;
  if (ReadSmallNumber(d, tag, true, &small)) return static_cast<int32_t>(small);
  EnterExpect(d, tag);
  auto value = static_cast<int32_t>(static_cast<uint32_t>(ReadNumber(d, kMaxInt32Bytes, true)));
  Leave(d);
  return d->error ? 0 : value;
}

uint32_t BerReadUnsigned(BerDecoder* d, uint8_t tag) {
  uint32_t small = 0;
  if (ReadSmallNumber(d, tag, false, &small)) return small;
  EnterExpect(d, tag);
  auto value = static_cast<uint32_t>(ReadNumber(d, kMaxInt32Bytes, false));
  Leave(d);
  return d->error ? 0 : value;
}

bool BerDecodeMessage(BerDecoder* d, SnmpPduRecord* pdu, SnmpContextRecord* context) {
  if (!d->error && d->stackTop == 0) {
    HSNMP_VBL handle = 0;
    auto* vbl = static_cast<SnmpVblRecord*>(
        SnmpHandleAlloc(sizeof(SnmpVblRecord), &handle, SNMP_VBL_ZEROED));
    if (vbl) {
      vbl->kind = SNMP_KIND_VBL;
      vbl->session = pdu->session;
      if (fast::Message(d->position, d->elementEnd, pdu, context, vbl)) {
        pdu->vbl = handle;
        return true;
      }
      SnmpReleaseObject(handle);
    }
  }
  return BerDecodeMessageGeneral(d, pdu, context);
}

bool BerDecodeMessageGeneral(BerDecoder* d, SnmpPduRecord* pdu, SnmpContextRecord* context) {
  EnterExpect(d, BER_TAG_SEQUENCE);
  uint32_t version = BerReadUnsigned(d, SNMP_SYNTAX_INT);
  if (!d->error && version != 0) Fail(d, SNMPAPI_MESSAGE_INVALID);
  EnterExpect(d, SNMP_SYNTAX_OCTETS);
  size_t communityLength = ContentLength(d);
  if (communityLength > SNMP_MAX_COMMUNITY) Fail(d, SNMPAPI_OUTPUT_TRUNCATED);
  if (!d->error) {
    memcpy(context->community, d->position, communityLength);
    context->communityLength = static_cast<uint32_t>(communityLength);
    d->position += communityLength;
  }
  Leave(d);
  uint8_t type = 0;
  Enter(d, &type);
  if (d->error) return false;
  pdu->type = type;
  if (BerOrdinaryPdu(type)) {
    pdu->requestId = BerReadInteger(d, SNMP_SYNTAX_INT);
    pdu->errorStatus = BerReadInteger(d, SNMP_SYNTAX_INT);
    pdu->errorIndex = BerReadInteger(d, SNMP_SYNTAX_INT);
  } else if (type == SNMP_PDU_V1TRAP) {
    ReadTrapFields(d, pdu);
  } else {
    Fail(d, SNMPAPI_MESSAGE_INVALID);
  }
  if (d->error) return false;
  HSNMP_VBL handle = SnmpCreateVbl(pdu->session, nullptr, nullptr);
  auto* vbl = static_cast<SnmpVblRecord*>(SnmpHandleOfKind(handle, SNMP_KIND_VBL));
  if (!vbl) {
    SnmpFreeTrapFields(&pdu->trap);
    Fail(d, SNMPAPI_ALLOC_ERROR);
    return false;
  }
  pdu->vbl = handle;
  ReadVarBinds(d, vbl);
  Leave(d);
  Leave(d);
  if (d->error) {
    SnmpReleaseObject(handle);
    pdu->vbl = 0;
    SnmpFreeTrapFields(&pdu->trap);
    return false;
  }
  return true;
}
