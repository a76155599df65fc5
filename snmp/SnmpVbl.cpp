// Variable-binding lists and the deep copies through which names and values cross the calls.
#include <stdlib.h>
#include <string.h>
#include "Snmp.h"
#include "SnmpInternal.h"
#include "SnmpLock.h"

namespace {

// A binding is one block (SnmpBindingBlock), so that a list costs one allocation per binding.
using BindingBlock = SnmpBindingBlock;

// Cannot be mistaken for a real size: a 32-bit length times four stays far below it.
const uint64_t kUnknownSyntax = UINT64_MAX;
// Largest block the copies will ask for; keeps every size sum inside size_t.
const uint64_t kMaxCopyBytes = SIZE_MAX / 4;

// Data bytes a value owns, or kUnknownSyntax when its syntax is not in the table.
uint64_t ValueDataSize(const smiVALUE& v) {
  switch (v.syntax) {
    case SNMP_SYNTAX_BITS:
    case SNMP_SYNTAX_OCTETS:
    case SNMP_SYNTAX_IPADDR:
    case SNMP_SYNTAX_OPAQUE:
    case SNMP_SYNTAX_NSAPADDR:
      return v.value.string.len;
    case SNMP_SYNTAX_OID:
      // Widened before the multiplication, because on a 32-bit build 0x40000000 identifiers times
      // 4 would wrap to 0 and pass every later size check.
      return static_cast<uint64_t>(v.value.oid.len) * sizeof(smiUINT32);
    default:
      // Numbers and the empty syntaxes own no outside data, so they give 0 and their data pointer
      // is neither checked nor read.
      return SnmpSyntaxKnown(v.syntax) ? 0 : kUnknownSyntax;
  }
}

// Copies the value part that lives in the value itself; data pointers are set by the caller.
void CopyScalar(const smiVALUE& src, smiVALUE& dst) {
  dst.syntax = src.syntax;
  switch (src.syntax) {
    case SNMP_SYNTAX_INT: dst.value.sNumber = src.value.sNumber; break;
    case SNMP_SYNTAX_CNTR32:
    case SNMP_SYNTAX_GAUGE32:
    case SNMP_SYNTAX_TIMETICKS:
    case SNMP_SYNTAX_UINT32: dst.value.uNumber = src.value.uNumber; break;
    case SNMP_SYNTAX_CNTR64: dst.value.hNumber = src.value.hNumber; break;
    case SNMP_SYNTAX_OID: dst.value.oid.len = src.value.oid.len; break;
    case SNMP_SYNTAX_NULL:
    case SNMP_SYNTAX_NOSUCHOBJECT:
    case SNMP_SYNTAX_NOSUCHINSTANCE:
    case SNMP_SYNTAX_ENDOFMIBVIEW: dst.value.empty = 0; break;
    default: dst.value.string.len = src.value.string.len; break;
  }
}

// Meaningful only for a syntax that owns data. The callers ask ValueDataSize first and come here
// only when it is not 0, since for a number these bytes belong to the number itself.
const void* ValueData(const smiVALUE& v) {
  if (v.syntax == SNMP_SYNTAX_OID) return v.value.oid.ptr;
  return v.value.string.ptr;
}

// Checks the four descriptors of a copy: 1, or the error number of the first fault.
uint32_t CheckCopy(const smiOID* name, const void* target, const smiVALUE* value,
                   const void* valueTarget) {
  if (!name) return SNMPAPI_OID_INVALID;
  if (!target || !value || !valueTarget) return SNMPAPI_OTHER_ERROR;
  // An empty name may have a null pointer; a name with a length may not. The same holds for the
  // value's data below, so a zero-length string without a pointer is accepted.
  if (name->len && !name->ptr) return SNMPAPI_OID_INVALID;
  uint64_t data = ValueDataSize(*value);
  if (data == kUnknownSyntax) return SNMPAPI_SYNTAX_INVALID;
  if (data && !ValueData(*value)) return SNMPAPI_OTHER_ERROR;
  return SNMPAPI_SUCCESS;
}

// A new binding holding copies of name and value; null with *error set on failure.
SnmpVarBind* MakeBinding(const smiOID* name, const smiVALUE* value, uint32_t* error) {
  // Only its address is used: CheckCopy wants non-null targets, and the real binding does not
  // exist until the check has passed.
  BindingBlock probe;
  *error = CheckCopy(name, &probe, value, &probe);
  if (*error != SNMPAPI_SUCCESS) return nullptr;
  uint64_t dataSize = ValueDataSize(*value);
  // Compared in 64 bits before narrowing to size_t. On a 32-bit build the limit is 1073741823, so
  // a name of 0x10000000 identifiers (1073741824 bytes) is refused, while two parts at the limit
  // plus the head still add up without wrapping.
  if (static_cast<uint64_t>(name->len) * sizeof(smiUINT32) > kMaxCopyBytes ||
      dataSize > kMaxCopyBytes) {
    *error = SNMPAPI_ALLOC_ERROR;
    return nullptr;
  }
  size_t dataBytes = static_cast<size_t>(dataSize);
  void* data = nullptr;
  SnmpVarBind* bind = SnmpAllocBinding(name->len, dataBytes, &data);
  if (!bind) {
    *error = SNMPAPI_ALLOC_ERROR;
    return nullptr;
  }
  // The fresh binding has room for the name but a length of 0, so the length must be set here.
  bind->name->len = name->len;
  if (name->len) memcpy(bind->name->ptr, name->ptr, name->len * sizeof(smiUINT32));
  CopyScalar(*value, *bind->value);
  // Without data the pointer stays null, as the zeroed value left it. With data, the pointer is
  // stored through the member that matches the syntax.
  if (dataBytes) {
    memcpy(data, ValueData(*value), dataBytes);
    if (value->syntax == SNMP_SYNTAX_OID)
      bind->value->value.oid.ptr = static_cast<smiUINT32*>(data);
    else
      bind->value->value.string.ptr = static_cast<smiLPBYTE>(data);
  }
  *error = SNMPAPI_SUCCESS;
  return bind;
}

// Frees a binding of list; one in the list's decoded block goes with the block instead.
void FreeBinding(const SnmpVblRecord* list, SnmpVarBind* bind) {
  const auto at = reinterpret_cast<uintptr_t>(bind);
  const auto start = reinterpret_cast<uintptr_t>(list->decodedBlock);
  // The test at >= start comes first, so the unsigned subtraction cannot wrap.
  if (list->decodedBlock && at >= start && at - start < list->decodedSize) return;
  free(bind);  // the block starts with the binding
}

// Null means the handle was refused; the callers then return at once and set no error of their
// own.
SnmpVblRecord* VblOf(HSNMP_VBL vbl) {
  return static_cast<SnmpVblRecord*>(SnmpHandleCheck(vbl, SNMP_KIND_VBL, 0));
}

}  // namespace

// Arranges head, name identifiers and data in memory that the caller supplies, which must hold
// SnmpBindingSize bytes. With 3 identifiers and 5 data bytes, the name starts at head and the data
// at head + 12. Nothing is allocated, and name and data are left for the caller to fill.
SnmpVarBind* SnmpLayBinding(void* memory, size_t nameIds, size_t dataBytes, void** data) {
  const size_t head = SNMP_BINDING_HEAD;
  const size_t nameBytes = nameIds * sizeof(smiUINT32);
  const size_t dataAt = head + nameBytes;  // as SnmpBindingSize counts it
  auto* raw = static_cast<unsigned char*>(memory);
  auto* block = reinterpret_cast<BindingBlock*>(raw);
  block->bind.name = &block->name;
  block->bind.value = &block->value;
  block->name.len = 0;
  block->name.ptr = nameBytes ? reinterpret_cast<smiUINT32*>(raw + head) : nullptr;
  // Zeroing also makes the value's data pointer null, which MakeBinding relies on for values
  // without data.
  memset(&block->value, 0, sizeof(block->value));
  *data = dataBytes ? raw + dataAt : nullptr;
  return &block->bind;
}

// The binding and everything it points to go with a single free of the returned pointer. Sizes are
// not limited here; MakeBinding bounds them before it calls.
SnmpVarBind* SnmpAllocBinding(size_t nameIds, size_t dataBytes, void** data) {
  *data = nullptr;
  void* raw = malloc(SnmpBindingSize(nameIds, dataBytes));
  if (!raw) return nullptr;
  return SnmpLayBinding(raw, nameIds, dataBytes, data);
}

// Unlike a list's binding, the copy uses two separate allocations, one for the name and one for
// the data, and both pass to the caller. The destinations are written only after both allocations
// have succeeded, so an error leaves them as they were.
uint32_t SnmpCopyVb(const smiOID* srcName, smiOID* dstName, const smiVALUE* srcValue,
                    smiVALUE* dstValue) {
  uint32_t error = CheckCopy(srcName, dstName, srcValue, dstValue);
  if (error != SNMPAPI_SUCCESS) return error;
  uint64_t nameSize = static_cast<uint64_t>(srcName->len) * sizeof(smiUINT32);
  uint64_t dataSize = ValueDataSize(*srcValue);
  if (nameSize > kMaxCopyBytes || dataSize > kMaxCopyBytes) return SNMPAPI_ALLOC_ERROR;
  size_t nameBytes = static_cast<size_t>(nameSize);
  size_t dataBytes = static_cast<size_t>(dataSize);
  smiUINT32* ids = nullptr;
  // An empty name skips malloc and gets a null pointer, so null here means failure only when there
  // are bytes to copy.
  if (nameBytes && !(ids = static_cast<smiUINT32*>(malloc(nameBytes))))
    return SNMPAPI_ALLOC_ERROR;
  smiLPBYTE data = nullptr;
  if (dataBytes && !(data = static_cast<smiLPBYTE>(malloc(dataBytes)))) {
    free(ids);
    return SNMPAPI_ALLOC_ERROR;
  }
  if (nameBytes) memcpy(ids, srcName->ptr, nameBytes);
  if (dataBytes) memcpy(data, ValueData(*srcValue), dataBytes);
  dstName->len = srcName->len;
  dstName->ptr = ids;
  // Must come before CopyScalar, which does not touch the data pointer. The source and destination
  // values must be different objects, as this wipes the destination before the source is read for
  // the last time.
  memset(dstValue, 0, sizeof(*dstValue));
  CopyScalar(*srcValue, *dstValue);
  // For numbers no pointer may be stored, because it shares its storage with the number just
  // copied.
  if (srcValue->syntax == SNMP_SYNTAX_OID)
    dstValue->value.oid.ptr = reinterpret_cast<smiUINT32*>(data);
  else if (SnmpSyntaxOwnsData(srcValue->syntax))
    dstValue->value.string.ptr = data;
  return SNMPAPI_SUCCESS;
}

// The list owns the new binding. The count grows only once the binding is complete, so a failed
// append leaves the list unchanged.
uint32_t SnmpVblAppend(SnmpVblRecord* vbl, const smiOID* name, const smiVALUE* value) {
  if (vbl->count >= SNMP_MAX_VARBINDS) return SNMPAPI_OUTPUT_TRUNCATED;
  uint32_t error = 0;
  SnmpVarBind* bind = MakeBinding(name, value, &error);
  if (!bind) return error;
  vbl->bindings[vbl->count++] = bind;
  return SNMPAPI_SUCCESS;
}

// Empties the list but keeps the record, which can be filled again. The bindings go first, because
// FreeBinding needs decodedBlock and decodedSize to tell which of them lie in the block; the block
// and its fields follow.
void SnmpVblClear(SnmpVblRecord* vbl) {
  for (uint32_t i = 0; i < vbl->count && i < SNMP_MAX_VARBINDS; ++i) {
    FreeBinding(vbl, vbl->bindings[i]);
    vbl->bindings[i] = nullptr;
  }
  vbl->count = 0;
  SnmpBlockFree(vbl->decodedBlock);
  vbl->decodedBlock = nullptr;
  vbl->decodedSize = 0;
}

HSNMP_VBL SNMPAPI_CALL SnmpCreateVbl(HSNMP_SESSION session, smiLPCOID name, smiLPCVALUE value) {
  SnmpCallLock lock;
  if (!SnmpHandleOfKind(session, SNMP_KIND_SESSION))
    return SnmpSetError(session, SNMPAPI_SESSION_INVALID);
  HSNMP_VBL handle = 0;
  auto* vbl = static_cast<SnmpVblRecord*>(
      SnmpHandleAlloc(sizeof(SnmpVblRecord), &handle, SNMP_VBL_ZEROED));
  if (!vbl) return SnmpSetError(session, SNMPAPI_ALLOC_ERROR);
  vbl->kind = SNMP_KIND_VBL;
  vbl->session = session;
  // With either pointer null the list starts empty.
  if (name && value) SnmpVblAppend(vbl, name, value);
  return handle;
}

HSNMP_VBL SNMPAPI_CALL SnmpDuplicateVbl(HSNMP_SESSION session, HSNMP_VBL vbl) {
  SnmpCallLock lock;
  if (!SnmpHandleOfKind(session, SNMP_KIND_SESSION))
    return SnmpSetError(session, SNMPAPI_SESSION_INVALID);
  auto* src = static_cast<SnmpVblRecord*>(SnmpHandleOfKind(vbl, SNMP_KIND_VBL));
  if (!src) return SnmpSetError(session, SNMPAPI_VBL_INVALID);
  HSNMP_VBL handle = 0;
  auto* copy = static_cast<SnmpVblRecord*>(
      SnmpHandleAlloc(sizeof(SnmpVblRecord), &handle, SNMP_VBL_ZEROED));
  if (!copy) return SnmpSetError(session, SNMPAPI_ALLOC_ERROR);
  copy->kind = SNMP_KIND_VBL;
  copy->session = src->session;
  for (uint32_t i = 0; i < src->count; ++i) {
    // Every copied binding is an allocation of its own, even where the source's lies in its
    // decoded block, so the copy does not depend on the source's memory.
    if (SnmpVblAppend(copy, src->bindings[i]->name, src->bindings[i]->value) != SNMPAPI_SUCCESS) {
      // No partial list is handed out, and whatever stopped the append is reported as an
      // allocation error.
      SnmpReleaseObject(handle);
      return SnmpSetError(session, SNMPAPI_ALLOC_ERROR);
    }
  }
  return handle;
}

SNMPAPI_STATUS SNMPAPI_CALL SnmpFreeVbl(HSNMP_VBL vbl) {
  SnmpCallLock lock;
  if (!VblOf(vbl)) return SNMPAPI_FAILURE;
  SnmpReleaseObject(vbl);
  return SNMPAPI_SUCCESS;
}

SNMPAPI_STATUS SNMPAPI_CALL SnmpCountVbl(HSNMP_VBL vbl) {
  SnmpCallLock lock;
  SnmpVblRecord* list = VblOf(vbl);
  // Zero stands for an empty list as well as for a refused handle.
  return list ? list->count : 0;
}

SNMPAPI_STATUS SNMPAPI_CALL SnmpGetVb(HSNMP_VBL vbl, smiUINT32 index, smiLPOID name,
                                      smiLPVALUE value) {
  SnmpCallLock lock;
  SnmpVblRecord* list = VblOf(vbl);
  if (!list) return SNMPAPI_FAILURE;
  // Indexes count from 1: a list of three takes 1 to 3, kept in slots 0 to 2.
  if (index == 0 || index > list->count) return SnmpSetError(0, SNMPAPI_INDEX_INVALID);
  const SnmpVarBind* bind = list->bindings[index - 1];
  // The caller receives copies, which stay valid when the list is later changed or freed.
  uint32_t error = SnmpCopyVb(bind->name, name, bind->value, value);
  if (error != SNMPAPI_SUCCESS) return SnmpSetError(0, error);
  return SNMPAPI_SUCCESS;
}

SNMPAPI_STATUS SNMPAPI_CALL SnmpSetVb(HSNMP_VBL vbl, smiUINT32 index, smiLPCOID name,
                                      smiLPCVALUE value) {
  SnmpCallLock lock;
  SnmpVblRecord* list = VblOf(vbl);
  if (!list) return SNMPAPI_FAILURE;
  // Only the upper bound is refused here, since index 0 asks for an append. One past the end is an
  // error, not another way to append.
  if (index > list->count) return SnmpSetError(0, SNMPAPI_INDEX_INVALID);
  if (index == 0) {
    uint32_t error = SnmpVblAppend(list, name, value);
    if (error != SNMPAPI_SUCCESS) return SnmpSetError(0, error);
    return SNMPAPI_SUCCESS;
  }
  uint32_t error = 0;
  SnmpVarBind* bind = MakeBinding(name, value, &error);
  if (!bind) return SnmpSetError(0, error);
  // The old binding goes only after the new one is built, so a failure keeps it, and name or value
  // may even point into it.
  FreeBinding(list, list->bindings[index - 1]);
  list->bindings[index - 1] = bind;
  return SNMPAPI_SUCCESS;
}

SNMPAPI_STATUS SNMPAPI_CALL SnmpDeleteVb(HSNMP_VBL vbl, smiUINT32 index) {
  SnmpCallLock lock;
  SnmpVblRecord* list = VblOf(vbl);
  if (!list) return SNMPAPI_FAILURE;
  if (index == 0 || index > list->count) return SnmpSetError(0, SNMPAPI_INDEX_INVALID);
  FreeBinding(list, list->bindings[index - 1]);
  // Closes the gap, so later bindings move down by one index. Deleting index 2 of 4 moves slots 2
  // and 3 to 1 and 2, then clears slot 3 and leaves a count of 3.
  for (uint32_t i = index; i < list->count; ++i) list->bindings[i - 1] = list->bindings[i];
  list->bindings[--list->count] = nullptr;
  return SNMPAPI_SUCCESS;
}
