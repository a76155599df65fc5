// OID text calls, OID copy and comparison, and the release of descriptor data.
#include <stdlib.h>
#include <string.h>
#include "Snmp.h"
#include "SnmpInternal.h"

namespace {

// Turns dotted text into arrays of 32-bit ids and back, and copies, compares and frees such
// arrays. SnmpStrToOid and SnmpOidCopy allocate the array with malloc and the caller owns it from
// then on; SnmpFreeDescriptor gives it back if its syntax is one that owns data.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool OidEmpty(const smiOID* oid) { return !oid || oid->len == 0 || !oid->ptr; }

// Decimal digits of an unsigned value, written into out (at least 10 bytes); their count.
uint32_t FormatUnsigned(smiUINT32 value, char* out) {
  // Ten digits are enough for the largest value, 4294967295.
  char digits[10];
  uint32_t n = 0;
  // Runs at least once, so 0 gives "0". The digits come out lowest first (305 as 5, 0, 3), hence
  // the reversal below.
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value);
  for (uint32_t i = 0; i < n; ++i) out[i] = digits[n - 1 - i];
  return n;
}

}  // namespace

SNMPAPI_STATUS SNMPAPI_CALL SnmpStrToOid(const char* text, smiLPOID oid) {
  if (!oid) return SnmpSetError(0, SNMPAPI_OTHER_ERROR);
  oid->len = 0;
  oid->ptr = nullptr;
  if (!text || (!strchr(text, '.') && !IsDigit(text[0])))
    return SnmpSetError(0, SNMPAPI_OID_INVALID);
  // One id more than there are dots is the most the text can hold; a leading dot leaves one slot
  // unused.
  size_t slots = 1;
  for (const char* p = text; *p; ++p)
    if (*p == '.') ++slots;
  if (static_cast<uint64_t>(slots) * sizeof(smiUINT32) > SIZE_MAX || slots > UINT32_MAX)
    return SnmpSetError(0, SNMPAPI_ALLOC_ERROR);
  auto* ids = static_cast<smiUINT32*>(malloc(slots * sizeof(smiUINT32)));
  if (!ids) return SnmpSetError(0, SNMPAPI_ALLOC_ERROR);
  size_t count = 0;
  const char* p = text;
  // Each round skips at most one dot and reads one id, and missing digits count as 0: ".1.3" gives
  // 1, 3 and "1..3" gives 1, 0, 3. The count test keeps the writes inside the array.
  while (*p && count < slots) {
    if (*p == '.') ++p;
    smiUINT32 value = 0;  // wraps modulo 2^32, as unsigned arithmetic does
    while (IsDigit(*p)) value = value * 10 + static_cast<smiUINT32>(*p++ - '0');
    if (*p && *p != '.') {
      free(ids);
      return SnmpSetError(0, SNMPAPI_OID_INVALID);
    }
    ids[count++] = value;
  }
  oid->len = static_cast<smiUINT32>(count);
  oid->ptr = ids;
  return oid->len;
}

// Returns the text length including the NUL. When room runs out, the ids that did fit remain in
// the buffer, terminated.
SNMPAPI_STATUS SNMPAPI_CALL SnmpOidToStr(smiLPCOID oid, smiUINT32 size, char* buffer) {
  if (buffer && size) buffer[0] = '\0';
  if (OidEmpty(oid)) return SnmpSetError(0, SNMPAPI_OID_INVALID);
  if (!buffer) return SnmpSetError(0, SNMPAPI_OUTPUT_TRUNCATED);
  uint32_t length = 0;
  for (smiUINT32 i = 0; i < oid->len; ++i) {
    char digits[10];
    uint32_t n = FormatUnsigned(oid->ptr[i], digits);
    // The room test counts the digits and the NUL but not the dot before them.
    if (static_cast<uint64_t>(n) + length + 1 >= size)
      return SnmpSetError(0, SNMPAPI_OUTPUT_TRUNCATED);
    // The >= in the room test leaves a byte for this dot. "1.3" needs size 4: the second id tests
    // 1 + 1 + 1 against it, and 3 would be refused.
    if (i) buffer[length++] = '.';
    memcpy(buffer + length, digits, n);
    length += n;
    buffer[length] = '\0';
  }
  return length + 1;
}

// Any array dst already points to is overwritten without being freed. On failure dst is left
// unchanged.
SNMPAPI_STATUS SNMPAPI_CALL SnmpOidCopy(smiLPCOID src, smiLPOID dst) {
  if (OidEmpty(src)) return SnmpSetError(0, SNMPAPI_OID_INVALID);
  if (!dst) return SnmpSetError(0, SNMPAPI_OTHER_ERROR);
  if (static_cast<uint64_t>(src->len) * sizeof(smiUINT32) > SIZE_MAX)
    return SnmpSetError(0, SNMPAPI_ALLOC_ERROR);
  auto* ids = static_cast<smiUINT32*>(malloc(src->len * sizeof(smiUINT32)));
  if (!ids) return SnmpSetError(0, SNMPAPI_ALLOC_ERROR);
  memcpy(ids, src->ptr, src->len * sizeof(smiUINT32));
  dst->len = src->len;
  dst->ptr = ids;
  return dst->len;
}

SNMPAPI_STATUS SNMPAPI_CALL SnmpOidCompare(smiLPCOID a, smiLPCOID b, smiUINT32 maxlen,
                                           smiLPINT result) {
  if (OidEmpty(a) || OidEmpty(b)) return SnmpSetError(0, SNMPAPI_OID_INVALID);
  if (!result) return SnmpSetError(0, SNMPAPI_OTHER_ERROR);
  // A maxlen of 0 means no limit. For 1.3.6 against 1.3, maxlen 2 gives 0, while 0 or 3 gives 1
  // because the longer one is greater.
  smiUINT32 i = 0;
  for (; i < a->len && i < b->len && (maxlen == 0 || i < maxlen); ++i) {
    if (a->ptr[i] != b->ptr[i]) {
      *result = a->ptr[i] > b->ptr[i] ? 1 : -1;
      return SNMPAPI_SUCCESS;
    }
  }
  if (maxlen != 0 && i == maxlen)
    *result = 0;
  else
    *result = a->len > b->len ? 1 : (a->len < b->len ? -1 : 0);
  return SNMPAPI_SUCCESS;
}

SNMPAPI_STATUS SNMPAPI_CALL SnmpFreeDescriptor(smiUINT32 syntax, smiLPOPAQUE descriptor) {
  if (!descriptor) return SnmpSetError(0, SNMPAPI_OTHER_ERROR);
  if (SnmpSyntaxOwnsData(syntax)) {
    free(descriptor->ptr);
    // Cleared so that a second call on the same descriptor frees null, which does nothing.
    descriptor->ptr = nullptr;
  }
  return SNMPAPI_SUCCESS;
}
