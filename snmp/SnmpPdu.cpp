// PDU objects: create, read, set, duplicate and free.
#include <stdlib.h>
#include "Snmp.h"
#include "SnmpInternal.h"
#include "SnmpLock.h"

namespace {

// Creates PDU objects in handle slots and reads, changes, copies and frees them under the library
// lock. SnmpCreatePdu and SnmpSetPduData share SetPduFields, in which a null pointer leaves its
// field alone and a zero type or request id asks for a default. A PDU holds its variable list as a
// handle, so the list is shared with whoever else has that handle, including duplicates.
void SetPduFields(SnmpPduRecord* pdu, SnmpTaskRecord* task, const smiINT* type,
                  const smiINT32* requestId, const HSNMP_VBL* vbl) {
  if (type) pdu->type = *type == 0 ? static_cast<uint32_t>(SNMP_PDU_GETNEXT) : *type;
  if (requestId) {
    // Zero draws the next id from the task's counter: with the counter at 7 the PDU gets 7 and the
    // next one 8.
    if (*requestId == 0)
      pdu->requestId = static_cast<smiINT32>(task->nextRequestId++);
    else
      pdu->requestId = *requestId;
  }
  if (vbl) pdu->vbl = *vbl;
}

}  // namespace

// Pointers and lengths are cleared after the free, so running it twice on the same fields does no
// harm.
void SnmpFreeTrapFields(SnmpV1TrapFields* trap) {
  // Only a decoded trap has them; every other PDU comes here empty.
  if (trap->enterprise.ptr) free(trap->enterprise.ptr);
  if (trap->agentAddress.ptr) free(trap->agentAddress.ptr);
  trap->enterprise.ptr = nullptr;
  trap->enterprise.len = 0;
  trap->agentAddress.ptr = nullptr;
  trap->agentAddress.len = 0;
}

// The variable list handle is stored as given, without being checked or copied. Needs a started
// task as well as a valid session, since the task supplies request ids.
HSNMP_PDU SNMPAPI_CALL SnmpCreatePdu(HSNMP_SESSION session, smiUINT32 type, smiINT32 requestId,
                                     smiINT errorStatus, smiINT errorIndex, HSNMP_VBL vbl) {
  SnmpCallLock lock;
  SnmpTaskRecord* task = SnmpTaskFind();
  if (!task || !SnmpHandleOfKind(session, SNMP_KIND_SESSION))
    return SnmpSetError(session, SNMPAPI_SESSION_INVALID);
  HSNMP_PDU handle = 0;
  auto* pdu = static_cast<SnmpPduRecord*>(SnmpHandleAlloc(sizeof(SnmpPduRecord), &handle));
  if (!pdu) return SnmpSetError(session, SNMPAPI_ALLOC_ERROR);
  pdu->kind = SNMP_KIND_PDU;
  pdu->session = session;
  pdu->errorStatus = errorStatus;
  pdu->errorIndex = errorIndex;
  // SetPduFields takes signed values by pointer, because SnmpSetPduData passes its optional
  // arguments on that way. Here all three pointers are set, so every one of those fields is
  // filled.
  smiINT typeValue = static_cast<smiINT>(type);
  SetPduFields(pdu, task, &typeValue, &requestId, &vbl);
  return handle;
}

// Any output may be null if it is not wanted. The list handle returned is the PDU's own, not a
// copy.
SNMPAPI_STATUS SNMPAPI_CALL SnmpGetPduData(HSNMP_PDU pdu, smiLPUINT32 type,
                                           smiLPINT32 requestId, smiLPINT errorStatus,
                                           smiLPINT errorIndex, LPHSNMP_VBL vbl) {
  SnmpCallLock lock;
  auto* p = static_cast<SnmpPduRecord*>(SnmpHandleCheck(pdu, SNMP_KIND_PDU, 0));
  if (!p) return SNMPAPI_FAILURE;
  if (type) *type = p->type;
  if (requestId) *requestId = p->requestId;
  if (errorStatus) *errorStatus = p->errorStatus;
  if (errorIndex) *errorIndex = p->errorIndex;
  if (vbl) *vbl = p->vbl;
  return SNMPAPI_SUCCESS;
}

// Only type, request id and variable list can be changed; the two unnamed pointers are ignored. A
// pointer to a zero request id assigns a fresh one, while a null pointer keeps the old.
SNMPAPI_STATUS SNMPAPI_CALL SnmpSetPduData(HSNMP_PDU pdu, const smiINT* type,
                                           const smiINT32* requestId, const smiINT*,
                                           const smiINT*, const HSNMP_VBL* vbl) {
  SnmpCallLock lock;
  SnmpTaskRecord* task = SnmpTaskFind();
  if (!task) return SNMPAPI_FAILURE;
  auto* p = static_cast<SnmpPduRecord*>(SnmpHandleCheck(pdu, SNMP_KIND_PDU, 0));
  if (!p) return SNMPAPI_FAILURE;
  SetPduFields(p, task, type, requestId, vbl);
  return SNMPAPI_SUCCESS;
}

// The copy belongs to the session passed in, which may differ from the source's, and goes when
// that session is closed.
HSNMP_PDU SNMPAPI_CALL SnmpDuplicatePdu(HSNMP_SESSION session, HSNMP_PDU pdu) {
  SnmpCallLock lock;
  if (!SnmpHandleOfKind(session, SNMP_KIND_SESSION))
    return SnmpSetError(session, SNMPAPI_SESSION_INVALID);
  auto* src = static_cast<SnmpPduRecord*>(SnmpHandleOfKind(pdu, SNMP_KIND_PDU));
  if (!src) return SnmpSetError(session, SNMPAPI_PDU_INVALID);
  HSNMP_PDU handle = 0;
  auto* copy = static_cast<SnmpPduRecord*>(SnmpHandleAlloc(sizeof(SnmpPduRecord), &handle));
  if (!copy) return SnmpSetError(session, SNMPAPI_ALLOC_ERROR);
  copy->kind = SNMP_KIND_PDU;
  copy->session = session;
  copy->type = src->type;
  copy->requestId = src->requestId;
  // Both PDUs now name the same list, so releasing or changing it through one affects the other.
  copy->vbl = src->vbl;
  return handle;
}

SNMPAPI_STATUS SNMPAPI_CALL SnmpFreePdu(HSNMP_PDU pdu) {
  SnmpCallLock lock;
  // A stale handle or one of another kind stops here, before anything is released.
  if (!SnmpHandleCheck(pdu, SNMP_KIND_PDU, 0)) return SNMPAPI_FAILURE;
  SnmpReleaseObject(pdu);
  return SNMPAPI_SUCCESS;
}
