// OID and variable values of the SNMP request layer: what a request asks for and an answer holds.
#include <stdio.h>
#include <string.h>

#include "SnmpRequest.h"

namespace {

// GetText shows at most this many bytes of a value that is not text, as "XX " each.
constexpr smiUINT32 kHexTextBytes = (kSnmpTextSize - 1) / 3;

// Accepts printable ASCII and the controls from tab to carriage return. One byte outside these,
// such as 0x00 or 0xE9, makes GetText show the whole value in hexadecimal.
bool IsTextByte(smiBYTE b) { return (b >= 0x20 && b <= 0x7E) || (b >= 0x09 && b <= 0x0D); }

}  // namespace

CSnmpOid::CSnmpOid() : m_oid{0, nullptr} {}

CSnmpOid::CSnmpOid(const char* text) : m_oid{0, nullptr} { SnmpStrToOid(text, &m_oid); }

CSnmpOid::CSnmpOid(const CSnmpOid& other) : m_oid{0, nullptr} {
  if (other.m_oid.len) SnmpOidCopy(&other.m_oid, &m_oid);
}

CSnmpOid& CSnmpOid::operator=(const CSnmpOid& other) {
  if (this == &other) return *this;
  // The copy is made before the old array is released, and m_oid then takes over its array.
  smiOID copy = {0, nullptr};
  if (other.m_oid.len) SnmpOidCopy(&other.m_oid, &copy);
  Release();
  m_oid = copy;
  return *this;
}

CSnmpOid& CSnmpOid::operator=(const char* text) {
  Release();
  SnmpStrToOid(text, &m_oid);
  return *this;
}

CSnmpOid::~CSnmpOid() { Release(); }

void CSnmpOid::Release() {
  // The array came from the library, so the library frees it. Clearing both fields makes a second
  // Release do nothing.
  if (m_oid.ptr) SnmpFreeDescriptor(SNMP_SYNTAX_OID, reinterpret_cast<smiLPOPAQUE>(&m_oid));
  m_oid.len = 0;
  m_oid.ptr = nullptr;
}

CSnmpVariable::CSnmpVariable() : m_oidValue(nullptr), m_value(), m_bytes(nullptr) { SetNull(); }

CSnmpVariable::~CSnmpVariable() { FreeOwned(); }

void CSnmpVariable::FreeOwned() {
  delete m_oidValue;
  m_oidValue = nullptr;
  delete[] m_bytes;
  m_bytes = nullptr;
}

void CSnmpVariable::SetOid(const char* text) {
  m_name = text;
  SetNull();
}

void CSnmpVariable::SetNull() {
  // A NULL value refers to nothing, so the data a value owned goes with it.
  FreeOwned();
  m_value = smiVALUE();
  m_value.syntax = SNMP_SYNTAX_NULL;
  m_value.value.empty = 0;
}

void CSnmpVariable::SetInteger(smiINT number) {
  FreeOwned();
  m_value = smiVALUE();
  m_value.syntax = SNMP_SYNTAX_INT;
  m_value.value.sNumber = number;
}

void CSnmpVariable::SetUnsigned(smiUINT32 number) {
  FreeOwned();
  m_value = smiVALUE();
  m_value.syntax = SNMP_SYNTAX_UINT32;
  m_value.value.uNumber = number;
}

void CSnmpVariable::SetCounter64(smiUINT32 high, smiUINT32 low) {
  FreeOwned();
  m_value = smiVALUE();
  m_value.syntax = SNMP_SYNTAX_CNTR64;
  m_value.value.hNumber.hipart = high;
  m_value.value.hNumber.lopart = low;
}

void CSnmpVariable::SetOidValue(const CSnmpOid& oid) {
  // Copy first: the given OID may be the one this variable holds.
  CSnmpOid* copy = new CSnmpOid(oid);
  FreeOwned();
  m_oidValue = copy;
  m_value = smiVALUE();
  m_value.syntax = SNMP_SYNTAX_OID;
  // The descriptor shares the array of m_oidValue, so that object must live as long as this value;
  // FreeOwned is therefore followed by a new m_value in each setter.
  m_value.value.oid = m_oidValue->Descriptor();
}

void CSnmpVariable::SetOctets(const smiBYTE* bytes, smiUINT32 length) {
  // Copied before FreeOwned, because bytes may point into the variable's own data. A null pointer
  // or zero length gives an empty value with a null pointer.
  smiBYTE* copy = nullptr;
  if (length > 0 && bytes) {
    copy = new smiBYTE[length];
    memcpy(copy, bytes, length);
  } else {
    length = 0;
  }
  FreeOwned();
  m_bytes = copy;
  m_value = smiVALUE();
  m_value.syntax = SNMP_SYNTAX_OCTETS;
  m_value.value.string.len = length;
  m_value.value.string.ptr = m_bytes;
}

void CSnmpVariable::SetIpAddress(smiUINT32 length, const smiBYTE* bytes) {
  SetOctets(bytes, length);
  // Must follow SetOctets, which marks the value as OCTETS.
  m_value.syntax = SNMP_SYNTAX_IPADDR;
}

// Changes the mark only, not the data, so the new syntax must use the same member of the value as
// the old one.
void CSnmpVariable::SetSyntax(smiUINT32 syntax) { m_value.syntax = syntax; }

int CSnmpVariable::GetInteger(smiINT& number) const {
  // On a wrong type number is left untouched, so a caller's preset default survives.
  if (m_value.syntax != SNMP_SYNTAX_INT) return kSnmpErrWrongType;
  number = m_value.value.sNumber;
  return kSnmpOk;
}

int CSnmpVariable::GetText(char* buffer) const {
  // Other kinds stored as bytes, such as IPADDR or OPAQUE, are refused too.
  if (m_value.syntax != SNMP_SYNTAX_OCTETS) return kSnmpErrWrongType;
  const smiBYTE* bytes = m_value.value.string.ptr;
  smiUINT32 length = bytes ? m_value.value.string.len : 0;
  bool text = true;
  // An empty value passes as text and gives an empty string.
  for (smiUINT32 i = 0; i < length && text; ++i) text = IsTextByte(bytes[i]);
  if (text) {
    if (length > kSnmpTextSize - 1) length = kSnmpTextSize - 1;
    if (length) memcpy(buffer, bytes, length);
    buffer[length] = '\0';
    return kSnmpOk;
  }
  // 1023 / 3 = 341 bytes, whose 1023 characters and the NUL fill the buffer exactly.
  if (length > kHexTextBytes) length = kHexTextBytes;
  char* out = buffer;
  // Each step writes three characters and a NUL that the next step overwrites: the bytes 00 1B
  // become "00 1B " before the last blank is cut.
  for (smiUINT32 i = 0; i < length; ++i) out += snprintf(out, 4, "%02X ", bytes[i]);
  if (out > buffer) --out;  // the last blank
  *out = '\0';
  return kSnmpOk;
}
