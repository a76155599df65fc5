// OID and variable values of the SNMP request layer: texts, copies, owned data, typed reads.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "SnmpRequest.h"

namespace {

// A failed conversion gives "", so a bad OID shows up as a failed comparison and the unset buffer
// is not read.
std::string OidText(const smiOID& oid) {
  char text[kSnmpOidTextSize];
  if (!SnmpOidToStr(&oid, sizeof text, text)) return "";
  return text;
}

// GetText is given no length, so the buffer must hold kSnmpTextSize characters. The '#' filling
// keeps a buffer that GetText left untouched from passing as empty text.
std::string TextOf(const CSnmpVariable& v) {
  std::vector<char> buffer(kSnmpTextSize, '#');
  EXPECT_EQ(v.GetText(buffer.data()), 0);
  return buffer.data();
}

TEST(SnmpOid, TextCopyAssignAndInvalid) {
  CSnmpOid empty;
  EXPECT_EQ(empty.GetCount(), 0u);
  EXPECT_EQ(empty.Descriptor().ptr, nullptr);

  CSnmpOid oid("1.3.6.1.4.1.683.1.9.0");
  // The count is of sub-identifiers, not characters: 1, 3, 6, 1, 4, 1, 683, 1, 9 and 0 make ten.
  EXPECT_EQ(oid.GetCount(), 10u);
  EXPECT_EQ(OidText(oid.Descriptor()), "1.3.6.1.4.1.683.1.9.0");

  CSnmpOid copy(oid);
  // The copy must have its own array. Otherwise the assignment to it below would change or free
  // the value that oid still uses.
  EXPECT_NE(copy.Descriptor().ptr, oid.Descriptor().ptr);
  EXPECT_EQ(OidText(copy.Descriptor()), "1.3.6.1.4.1.683.1.9.0");

  copy = "1.3.6.1.2.1.1.6.0";
  EXPECT_EQ(OidText(copy.Descriptor()), "1.3.6.1.2.1.1.6.0");
  EXPECT_EQ(OidText(oid.Descriptor()), "1.3.6.1.4.1.683.1.9.0");

  // Text that is no OID empties the target instead of leaving the old value, so a count of 0 is
  // how a caller notices it.
  copy = "not an oid";
  EXPECT_EQ(copy.GetCount(), 0u);
  CSnmpOid fromEmpty(copy);
  EXPECT_EQ(fromEmpty.GetCount(), 0u);

  copy = oid;
  // Through the reference the operator gets its own object as the source. If it freed its array
  // before copying, the text would be lost.
  CSnmpOid& self = copy;
  copy = self;  // assigning an OID to itself keeps the value
  EXPECT_EQ(OidText(copy.Descriptor()), "1.3.6.1.4.1.683.1.9.0");
}

TEST(SnmpVariable, NewVariableIsNullWithEmptyName) {
  CSnmpVariable v;
  EXPECT_EQ(v.Name().len, 0u);
  EXPECT_EQ(v.GetSyntax(), static_cast<smiUINT32>(SNMP_SYNTAX_NULL));
  EXPECT_EQ(v.Value().value.empty, 0);
  smiINT n = 42;
  // A refused read leaves the caller's number alone, hence the 42 afterwards.
  EXPECT_EQ(v.GetInteger(n), kSnmpErrWrongType);
  EXPECT_EQ(n, 42);
  char text[kSnmpTextSize];
  EXPECT_EQ(v.GetText(text), kSnmpErrWrongType);
}

TEST(SnmpVariable, SettersGiveTheirSyntaxAndValue) {
  CSnmpVariable v;
  v.SetOid("1.3.6.1.2.1.1.5.0");
  EXPECT_EQ(OidText(v.Name()), "1.3.6.1.2.1.1.5.0");
  EXPECT_EQ(v.GetSyntax(), static_cast<smiUINT32>(SNMP_SYNTAX_NULL));

  v.SetInteger(-129);
  smiINT n = 0;
  EXPECT_EQ(v.GetInteger(n), 0);
  EXPECT_EQ(n, -129);

  // 4000000000 is above the signed maximum of 2147483647, so a detour through a signed type would
  // show.
  v.SetUnsigned(4000000000u);
  EXPECT_EQ(v.GetSyntax(), static_cast<smiUINT32>(SNMP_SYNTAX_UINT32));
  EXPECT_EQ(v.Value().value.uNumber, 4000000000u);
  EXPECT_EQ(v.GetInteger(n), kSnmpErrWrongType);
  // SetSyntax changes only the type: the number stored as UINT32 stays and now counts as time
  // ticks.
  v.SetSyntax(SNMP_SYNTAX_TIMETICKS);
  EXPECT_EQ(v.GetSyntax(), static_cast<smiUINT32>(SNMP_SYNTAX_TIMETICKS));
  EXPECT_EQ(v.Value().value.uNumber, 4000000000u);

  // The high half comes first: 7 and 9 stand for 7 * 4294967296 + 9 = 30064771081.
  v.SetCounter64(7, 9);
  EXPECT_EQ(v.GetSyntax(), static_cast<smiUINT32>(SNMP_SYNTAX_CNTR64));
  EXPECT_EQ(v.Value().value.hNumber.hipart, 7u);
  EXPECT_EQ(v.Value().value.hNumber.lopart, 9u);

  const smiBYTE address[4] = {127, 0, 201, 1};
  v.SetIpAddress(4, address);
  EXPECT_EQ(v.GetSyntax(), static_cast<smiUINT32>(SNMP_SYNTAX_IPADDR));
  ASSERT_EQ(v.Value().value.string.len, 4u);
  EXPECT_NE(v.Value().value.string.ptr, address);
  EXPECT_EQ(memcmp(v.Value().value.string.ptr, address, 4), 0);
  char text[kSnmpTextSize];
  // An address is kept in the same string member as octets, but GetText goes by the syntax and
  // refuses it.
  EXPECT_EQ(v.GetText(text), kSnmpErrWrongType);

  // SetNull drops the value and keeps the name.
  v.SetNull();
  EXPECT_EQ(v.GetSyntax(), static_cast<smiUINT32>(SNMP_SYNTAX_NULL));
  EXPECT_EQ(OidText(v.Name()), "1.3.6.1.2.1.1.5.0");
}

TEST(SnmpVariable, OidValueIsAnOwnedCopy) {
  CSnmpVariable v;
  {
    // The inner scope destroys the source OID before the value is read, so a variable that only
    // borrowed its array would fail here.
    CSnmpOid value("1.3.6.1.4.1.683.1.9");
    v.SetOidValue(value);
  }
  EXPECT_EQ(v.GetSyntax(), static_cast<smiUINT32>(SNMP_SYNTAX_OID));
  EXPECT_EQ(OidText(v.Value().value.oid), "1.3.6.1.4.1.683.1.9");
  // Replacing it by a copy of itself must not read freed data.
  CSnmpOid same;
  same = "1.3.6.1.4.1.683.1.9.1";
  v.SetOidValue(same);
  EXPECT_EQ(OidText(v.Value().value.oid), "1.3.6.1.4.1.683.1.9.1");
  // SetOid also resets the value to null, so a name has to be set before the value that belongs to
  // it.
  v.SetOid("1.3.6.1.2.1.1.2.0");
  EXPECT_EQ(v.GetSyntax(), static_cast<smiUINT32>(SNMP_SYNTAX_NULL));
}

TEST(SnmpVariable, OctetsAreCopied) {
  CSnmpVariable v;
  std::string source = "Rack 7";
  v.SetOctets(reinterpret_cast<const smiBYTE*>(source.data()),
              static_cast<smiUINT32>(source.size()));
  source[0] = 'X';
  EXPECT_EQ(TextOf(v), "Rack 7");
  // No bytes at all still make an octet string of length 0, which differs from the null syntax.
  v.SetOctets(nullptr, 0);
  EXPECT_EQ(v.GetSyntax(), static_cast<smiUINT32>(SNMP_SYNTAX_OCTETS));
  EXPECT_EQ(TextOf(v), "");
}

struct TextCase {
  std::vector<unsigned char> bytes;
  std::string text;
};

// One byte that does not count as text turns the whole value into hex: 'o', 'k', 0x7F gives "6F 6B
// 7F", not "ok" with a pair after it. Tab, line ends, 0x0B and 0x0C count as text.
TEST(SnmpVariable, GetTextShowsTextOrHexPairs) {
  const TextCase cases[] = {
      {{0x00, 0x01, 0xFF}, "00 01 FF"},
      {{'L', 'P', 'T', ' ', '1'}, "LPT 1"},
      {{'a', '\t', 'b', '\r', '\n', 0x0B, 0x0C}, "a\tb\r\n\x0B\x0C"},
      {{'o', 'k', 0x7F}, "6F 6B 7F"},
      {{'o', 'k', 0x00}, "6F 6B 00"},
      {{0x1F}, "1F"},
  };
  for (const TextCase& c : cases) {
    CSnmpVariable v;
    v.SetOctets(c.bytes.data(), static_cast<smiUINT32>(c.bytes.size()));
    EXPECT_EQ(TextOf(v), c.text);
  }
}

TEST(SnmpVariable, GetTextCutsLongValuesToTheBuffer) {
  CSnmpVariable v;
  std::vector<unsigned char> text(3000, 'a');
  v.SetOctets(text.data(), static_cast<smiUINT32>(text.size()));
  // The 16 spare characters are a guard: the first one past kSnmpTextSize must still be '#' after
  // each call.
  std::vector<char> buffer(kSnmpTextSize + 16, '#');
  ASSERT_EQ(v.GetText(buffer.data()), 0);
  EXPECT_EQ(strlen(buffer.data()), static_cast<size_t>(kSnmpTextSize - 1));
  EXPECT_EQ(buffer[kSnmpTextSize], '#');

  std::vector<unsigned char> binary(500, 0xAB);
  v.SetOctets(binary.data(), static_cast<smiUINT32>(binary.size()));
  std::fill(buffer.begin(), buffer.end(), '#');
  ASSERT_EQ(v.GetText(buffer.data()), 0);
  std::string shown = buffer.data();
  // All 500 bytes would need 1499 characters. The cut falls between pairs, so 341 * 3 - 1 = 1022
  // are shown and no half pair ends the text.
  EXPECT_EQ(shown.size(), 341u * 3 - 1);  // 341 pairs with blanks between them
  EXPECT_EQ(shown.substr(0, 6), "AB AB ");
  EXPECT_EQ(shown.substr(shown.size() - 2), "AB");
  EXPECT_EQ(buffer[kSnmpTextSize], '#');
}

}  // namespace
