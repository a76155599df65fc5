// Helpers of the SNMP core tests: byte builders for BER elements and a started library.
#pragma once

#include <gtest/gtest.h>

#include <stdint.h>
#include <string.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "Snmp.h"
#include "SnmpInternal.h"

typedef std::vector<uint8_t> Bytes;

inline Bytes Hex(const char* text) {
  Bytes out;
  int high = -1;
  for (const char* p = text; *p; ++p) {
    int v;
    if (*p >= '0' && *p <= '9') v = *p - '0';
    else if (*p >= 'a' && *p <= 'f') v = *p - 'a' + 10;
    else if (*p >= 'A' && *p <= 'F') v = *p - 'A' + 10;
    else continue;
    if (high < 0) {
      high = v;
    } else {
      out.push_back(static_cast<uint8_t>(high * 16 + v));
      high = -1;
    }
  }
  return out;
}

inline std::string ToHex(const uint8_t* data, size_t size) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (size_t i = 0; i < size; ++i) {
    if (i) out += ' ';
    out += digits[data[i] >> 4];
    out += digits[data[i] & 15];
  }
  return out;
}
inline std::string ToHex(const Bytes& b) { return ToHex(b.data(), b.size()); }

inline Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A definite-length element with the shortest length form.
inline Bytes Tlv(uint8_t tag, const Bytes& content) {
  Bytes out{tag};
  size_t n = content.size();
  if (n < 0x80) {
    out.push_back(static_cast<uint8_t>(n));
  } else {
    Bytes len;
    while (n) {
      len.insert(len.begin(), static_cast<uint8_t>(n & 0xFF));
      n >>= 8;
    }
    out.push_back(static_cast<uint8_t>(0x80 | len.size()));
    out.insert(out.end(), len.begin(), len.end());
  }
  out.insert(out.end(), content.begin(), content.end());
  return out;
}

// An element with an indefinite length and its two closing zero bytes.
inline Bytes Indefinite(uint8_t tag, const Bytes& content) {
  Bytes out{tag, 0x80};
  out.insert(out.end(), content.begin(), content.end());
  out.push_back(0);
  out.push_back(0);
  return out;
}

inline Bytes Int(uint8_t value) { return Tlv(0x02, Bytes{value}); }
inline Bytes Str(const std::string& s) { return Tlv(0x04, Bytes(s.begin(), s.end())); }
inline Bytes Null() { return Tlv(0x05, Bytes{}); }
// sysDescr.0
inline Bytes SysDescrName() { return Hex("06 08 2B 06 01 02 01 01 01 00"); }
inline Bytes Binding(const Bytes& value) { return Tlv(0x30, Cat({SysDescrName(), value})); }
inline Bytes Pdu(uint8_t type, const Bytes& bindings, uint8_t requestId = 7) {
  return Tlv(type, Cat({Int(requestId), Int(0), Int(0), Tlv(0x30, bindings)}));
}
inline Bytes Message(const Bytes& pdu, const Bytes& version = Int(0),
                     const std::string& community = "public") {
  return Tlv(0x30, Cat({version, Str(community), pdu}));
}

// OID descriptor over a vector that outlives it.
inline smiOID OidOf(std::vector<smiUINT32>& ids) {
  return smiOID{static_cast<smiUINT32>(ids.size()), ids.data()};
}

inline std::string OidText(const smiOID& oid) {
  char buffer[SNMP_MAX_MESSAGE];
  if (!SnmpOidToStr(&oid, sizeof buffer, buffer)) return "<invalid>";
  return buffer;
}

// Every test starts the library and stops it again, so that no state leaks between them.
class SnmpLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(1u, SnmpStartup(nullptr, nullptr, nullptr, nullptr, nullptr));
    session = SnmpOpen(nullptr, 0x8001);
    ASSERT_NE(0u, session);
  }
  void TearDown() override { SnmpCleanup(); }

  HSNMP_CONTEXT Context(const std::string& community) {
    smiOCTETS octets = {static_cast<smiUINT32>(community.size()),
                        reinterpret_cast<smiLPBYTE>(const_cast<char*>(community.data()))};
    return SnmpStrToContext(session, &octets);
  }
  // A UDP entity made without a name look-up: the entity record is filled directly.
  HSNMP_ENTITY LoopbackEntity() {
    HSNMP_ENTITY handle = 0;
    SnmpEntityRecord* e = SnmpEntityAlloc(session, &handle);
    if (e) {
      e->transport = SNMP_TRANSPORT_UDP;
      e->ipv4[0] = 127;
      e->ipv4[3] = 1;
    }
    return handle;
  }
  // Objects in the handle table.
  static int UsedSlots() {
    int n = 0;
    for (int i = 1; i < SNMP_HANDLE_SLOTS; ++i)
      if (g_snmpHandles[i].ownerProcessId) ++n;
    return n;
  }
  uint32_t LastError() { return SnmpGetLastError(0); }

  HSNMP_SESSION session = 0;
};
