// The coder's two readers and two writers side by side: the one-pass forms take the usual
// messages and leave the rest to the general forms, so for any bytes both must give the same
// result, error number and decoded records, and both writers the same bytes.
#pragma once

#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

#include "BerCodec.h"
#include "Snmp.h"
#include "SnmpInternal.h"

namespace coder_paths {

// Bytes as they are, behind their count (the texts are compared, not shown).
inline std::string BytesOf(const void* data, size_t size) {
  std::string out = std::to_string(size) + "/";
  if (size) out.append(static_cast<const char*>(data), size);
  return out;
}

inline std::string IdsOf(const smiOID& oid) {
  std::string out = std::to_string(oid.len) + ":";
  for (smiUINT32 i = 0; i < oid.len; ++i) out += std::to_string(oid.ptr[i]) + ".";
  return out;
}

// Everything a decode produced, as text.
inline std::string Describe(const SnmpPduRecord& pdu, const SnmpContextRecord& context) {
  std::string out = "type " + std::to_string(pdu.type) + " id " + std::to_string(pdu.requestId) +
                    " status " + std::to_string(pdu.errorStatus) + " index " +
                    std::to_string(pdu.errorIndex) + " community " +
                    BytesOf(context.community, context.communityLength);
  out += " trap " + IdsOf(pdu.trap.enterprise) + BytesOf(pdu.trap.agentAddress.ptr, pdu.trap.agentAddress.len) +
         " " + std::to_string(pdu.trap.genericTrap) + " " + std::to_string(pdu.trap.specificTrap) +
         " " + std::to_string(pdu.trap.timeStamp);
  auto* vbl = static_cast<SnmpVblRecord*>(SnmpHandleGet(pdu.vbl));
  if (!vbl) return out + " no list";
  for (uint32_t i = 0; i < vbl->count; ++i) {
    const SnmpVarBind* bind = vbl->bindings[i];
    const smiVALUE& v = *bind->value;
    out += " | " + IdsOf(*bind->name) + " = " + std::to_string(v.syntax) + " ";
    if (v.syntax == SNMP_SYNTAX_OID) out += IdsOf(v.value.oid);
    else if (SnmpSyntaxOwnsData(v.syntax)) out += BytesOf(v.value.string.ptr, v.value.string.len);
    // The whole union, so that a field left unset shows too.
    else out += BytesOf(&v.value, sizeof(v.value));
  }
  return out;
}

struct Decoded {
  bool ok = false;
  uint32_t error = 0;
  std::string text;
  HSNMP_PDU pdu = 0;
  HSNMP_CONTEXT context = 0;
};

// Decodes with one reader into new records of session (kept when the decode succeeds).
inline Decoded DecodeWith(bool general, HSNMP_SESSION session, const uint8_t* data, size_t size) {
  Decoded d;
  auto* c = static_cast<SnmpContextRecord*>(SnmpHandleAlloc(sizeof(SnmpContextRecord), &d.context));
  auto* p = static_cast<SnmpPduRecord*>(SnmpHandleAlloc(sizeof(SnmpPduRecord), &d.pdu));
  if (!c || !p) {
    d.text = "no records";
    return d;
  }
  c->kind = SNMP_KIND_CONTEXT;
  c->session = session;
  p->kind = SNMP_KIND_PDU;
  p->session = session;
  BerDecoder decoder;
  BerDecoderInit(&decoder, data, size);
  d.ok = general ? BerDecodeMessageGeneral(&decoder, p, c) : BerDecodeMessage(&decoder, p, c);
  d.error = d.ok ? 0 : decoder.error;
  if (d.ok) d.text = Describe(*p, *c);
  return d;
}

inline void Release(Decoded* d) {
  if (auto* p = static_cast<SnmpPduRecord*>(SnmpHandleGet(d->pdu))) {
    if (p->vbl) SnmpReleaseObject(p->vbl);
  }
  if (d->pdu) SnmpReleaseObject(d->pdu);
  if (d->context) SnmpReleaseObject(d->context);
  d->pdu = d->context = 0;
}

// Encodes the records with one writer into a buffer of size bytes: "ok <count>/<bytes>" or
// "error <n>".
inline std::string EncodeWith(bool general, HSNMP_PDU pdu, HSNMP_CONTEXT context, size_t size) {
  std::vector<uint8_t> buffer(size ? size : 1);
  BerEncoder e;
  BerEncoderInit(&e, buffer.data(), size);
  auto* p = static_cast<const SnmpPduRecord*>(SnmpHandleGet(pdu));
  auto* c = static_cast<const SnmpContextRecord*>(SnmpHandleGet(context));
  bool ok = general ? BerEncodeMessageGeneral(&e, p, c) : BerEncodeMessage(&e, p, c);
  if (!ok) return "error " + std::to_string(e.error);
  return "ok " + BytesOf(e.position, static_cast<size_t>(buffer.data() + size - e.position));
}

// Empty when both readers and both writers agree on these bytes, else what differs. The
// writers get buffers of the whole, the exact and one byte short of the exact size and a
// small one, or with everyRoom each size up to the exact one.
inline std::string Compare(HSNMP_SESSION session, const uint8_t* data, size_t size,
                           bool everyRoom = false) {
  Decoded fast = DecodeWith(false, session, data, size);
  Decoded general = DecodeWith(true, session, data, size);
  std::string diff;
  if (fast.ok != general.ok || fast.error != general.error || fast.text != general.text) {
    diff = "readers differ: one-pass " + std::to_string(fast.ok) + " error " +
           std::to_string(fast.error) + ", general " + std::to_string(general.ok) + " error " +
           std::to_string(general.error);
  } else if (fast.ok) {
    std::string full = EncodeWith(true, general.pdu, general.context, SNMP_MAX_MESSAGE);
    size_t exact = 0;
    if (full.compare(0, 3, "ok ") == 0) exact = std::stoul(full.substr(3));
    std::vector<size_t> rooms = {size_t(SNMP_MAX_MESSAGE), exact, exact ? exact - 1 : 0, 16};
    for (size_t room = 0; everyRoom && room < exact; ++room) rooms.push_back(room);
    for (size_t room : rooms) {
      std::string one = EncodeWith(false, general.pdu, general.context, room);
      std::string other = EncodeWith(true, general.pdu, general.context, room);
      if (one != other) {
        diff = "writers differ in a buffer of " + std::to_string(room) + " bytes";
        break;
      }
    }
  }
  Release(&fast);
  Release(&general);
  return diff;
}

}  // namespace coder_paths
