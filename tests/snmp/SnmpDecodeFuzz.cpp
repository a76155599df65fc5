// Fuzz target: any bytes through the message decoder, and what decodes back through the encoder;
// the one-pass reader and writer must agree with the general ones on every input.
#include <stdint.h>
#include <string.h>

#include <vector>

#include "CoderPaths.h"
#include "Snmp.h"

namespace {

struct Library {
  HSNMP_SESSION session = 0;
  HSNMP_ENTITY agent = 0;
  HSNMP_CONTEXT firstFree = 0;
  Library() {
    SnmpStartup(nullptr, nullptr, nullptr, nullptr, nullptr);
    session = SnmpOpen(nullptr, 0);
    agent = SnmpStrToEntity(session, "127.0.161.9");
    firstFree = Probe();
  }
  // The handle a new object gets: the same after every input unless one leaked a handle.
  HSNMP_CONTEXT Probe() {
    uint8_t byte = 'x';
    smiOCTETS community = {1, &byte};
    HSNMP_CONTEXT c = SnmpStrToContext(session, &community);
    SnmpFreeContext(c);
    return c;
  }
};

void FreeValue(smiVALUE* value) {
  switch (value->syntax) {
    case SNMP_SYNTAX_OID:
      SnmpFreeDescriptor(SNMP_SYNTAX_OID, reinterpret_cast<smiLPOPAQUE>(&value->value.oid));
      break;
    case SNMP_SYNTAX_OCTETS:
    case SNMP_SYNTAX_BITS:
    case SNMP_SYNTAX_IPADDR:
    case SNMP_SYNTAX_OPAQUE:
    case SNMP_SYNTAX_NSAPADDR:
      SnmpFreeDescriptor(value->syntax, &value->value.string);
      break;
  }
}

// Reads every binding out, as a caller of the library would.
void WalkPdu(HSNMP_PDU pdu) {
  smiUINT32 type;
  smiINT32 requestId;
  smiINT errorStatus, errorIndex;
  HSNMP_VBL vbl = 0;
  if (!SnmpGetPduData(pdu, &type, &requestId, &errorStatus, &errorIndex, &vbl)) return;
  smiUINT32 count = SnmpCountVbl(vbl);
  for (smiUINT32 i = 1; i <= count; ++i) {
    smiOID name;
    smiVALUE value;
    if (!SnmpGetVb(vbl, i, &name, &value)) continue;
    char text[512];
    SnmpOidToStr(&name, sizeof text, text);
    SnmpFreeDescriptor(SNMP_SYNTAX_OID, reinterpret_cast<smiLPOPAQUE>(&name));
    FreeValue(&value);
  }
  SnmpFreeVbl(vbl);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Library library;
  // The decoder gets its own copy: nothing may read past it.
  std::vector<uint8_t> copy(data, data + size);
  smiOCTETS octets = {static_cast<smiUINT32>(size), copy.empty() ? nullptr : copy.data()};
  if (!coder_paths::Compare(library.session, octets.ptr, size).empty()) __builtin_trap();
  HSNMP_ENTITY src = 0, dst = 0;
  HSNMP_CONTEXT context = 0;
  HSNMP_PDU pdu = 0;
  if (!SnmpDecodeMsg(library.session, &src, &dst, &context, &pdu, &octets)) {
    // A failed decode releases what it made.
    if (library.Probe() != library.firstFree) __builtin_trap();
    return 0;
  }
  smiOCTETS encoded = {0, nullptr};
  if (SnmpEncodeMsg(library.session, 0, library.agent, context, pdu, &encoded)) {
    // What we encode must decode again.
    HSNMP_CONTEXT context2 = 0;
    HSNMP_PDU pdu2 = 0;
    if (!SnmpDecodeMsg(library.session, &src, &dst, &context2, &pdu2, &encoded)) __builtin_trap();
    WalkPdu(pdu2);
    SnmpFreePdu(pdu2);
    SnmpFreeContext(context2);
    SnmpFreeDescriptor(SNMP_SYNTAX_OCTETS, &encoded);
  }
  WalkPdu(pdu);
  SnmpFreePdu(pdu);
  SnmpFreeContext(context);
  if (library.Probe() != library.firstFree) __builtin_trap();
  return 0;
}
