// Rewrite of a received SNMPv1 Trap into an SNMPv2-Trap (the RFC 3584 mapping).
#include <stdlib.h>
#include <string.h>
#include "BerCodec.h"
#include "Snmp.h"

namespace {

// Turns a decoded SNMPv1 trap PDU into an SNMPv2 one in place. A new binding list is filled in a
// fixed order: sysUpTime.0, snmpTrapOID.0, the received bindings, then snmpTrapEnterprise.0. Only
// after that are the old list and the trap fields released, since the new values are read from
// them. The first append that fails stops the filling, and the PDU is then left without a list.
const smiUINT32 kSysUpTime[] = {1, 3, 6, 1, 2, 1, 1, 3, 0};
const smiUINT32 kSnmpTrapOid[] = {1, 3, 6, 1, 6, 3, 1, 1, 4, 1, 0};
const smiUINT32 kSnmpTrapEnterprise[] = {1, 3, 6, 1, 6, 3, 1, 1, 4, 3, 0};
const smiUINT32 kGenericTrapPrefix[] = {1, 3, 6, 1, 6, 3, 1, 1, 5, 0};  // last id replaced
const int32_t kEnterpriseSpecific = 6;
const int32_t kLastGenericTrap = 5;
const size_t kGenericTrapIds = sizeof(kGenericTrapPrefix) / sizeof(smiUINT32);
const smiINT32 kTranslatedRequestId = 1;

template <size_t N>
smiOID OidOf(const smiUINT32 (&ids)[N]) {
  // Borrows the array without copying, so the result must not outlive it or be freed.
  return smiOID{static_cast<smiUINT32>(N), const_cast<smiUINT32*>(ids)};
}

smiVALUE OidValue(const smiOID& oid) {
  smiVALUE value;
  memset(&value, 0, sizeof(value));
  value.syntax = SNMP_SYNTAX_OID;
  value.value.oid = oid;
  return value;
}

// The snmpTrapOID.0 value: the enterprise's id for its specific trap, else a generic trap id.
uint32_t AppendTrapOid(SnmpVblRecord* vbl, const SnmpV1TrapFields& trap) {
  smiOID name = OidOf(kSnmpTrapOid);
  if (trap.genericTrap == kEnterpriseSpecific) {
    // Two more ids follow the enterprise: a 0 and the specific trap number. An enterprise of 7 ids
    // with specific trap 5 gives 9 ids ending in 0, 5.
    size_t count = static_cast<size_t>(trap.enterprise.len) + 2;
    auto* ids = static_cast<smiUINT32*>(malloc(count * sizeof(smiUINT32)));
    if (!ids) return SNMPAPI_ALLOC_ERROR;
    if (trap.enterprise.len) memcpy(ids, trap.enterprise.ptr, trap.enterprise.len * sizeof(smiUINT32));
    ids[count - 2] = 0;
    ids[count - 1] = static_cast<smiUINT32>(trap.specificTrap);
    smiVALUE value = OidValue(smiOID{static_cast<smiUINT32>(count), ids});
    uint32_t result = SnmpVblAppend(vbl, &name, &value);
    free(ids);
    return result;
  }
  smiUINT32 ids[kGenericTrapIds];
  memcpy(ids, kGenericTrapPrefix, sizeof(ids));
  bool known = trap.genericTrap >= 0 && trap.genericTrap <= kLastGenericTrap;
  // Generic traps count from 0 but their ids from 1, so linkDown (2) ends in 3. A number outside 0
  // to 5 ends in 0.
  ids[kGenericTrapIds - 1] = known ? static_cast<smiUINT32>(trap.genericTrap + 1) : 0;
  smiVALUE value = OidValue(OidOf(ids));
  return SnmpVblAppend(vbl, &name, &value);
}

uint32_t FillTranslated(SnmpVblRecord* vbl, const SnmpV1TrapFields& trap,
                        const SnmpVblRecord* decoded) {
  smiOID upTime = OidOf(kSysUpTime);
  smiVALUE ticks;
  memset(&ticks, 0, sizeof(ticks));
  ticks.syntax = SNMP_SYNTAX_TIMETICKS;
  ticks.value.uNumber = trap.timeStamp;
  uint32_t result = SnmpVblAppend(vbl, &upTime, &ticks);
  if (result == SNMPAPI_SUCCESS) result = AppendTrapOid(vbl, trap);
  // A null decoded list adds nothing; the other bindings are still written.
  for (uint32_t i = 0; decoded && i < decoded->count && result == SNMPAPI_SUCCESS; ++i)
    result = SnmpVblAppend(vbl, decoded->bindings[i]->name, decoded->bindings[i]->value);
  if (result == SNMPAPI_SUCCESS) {
    smiOID name = OidOf(kSnmpTrapEnterprise);
    smiVALUE value = OidValue(trap.enterprise);
    result = SnmpVblAppend(vbl, &name, &value);
  }
  return result;
}

}  // namespace

uint32_t SnmpTranslateV1Trap(HSNMP_SESSION session, HSNMP_PDU pdu) {
  auto* p = static_cast<SnmpPduRecord*>(SnmpHandleOfKind(pdu, SNMP_KIND_PDU));
  if (!p) return SNMPAPI_PDU_INVALID;
  HSNMP_VBL decodedHandle = p->vbl;
  auto* decoded = static_cast<SnmpVblRecord*>(SnmpHandleOfKind(decodedHandle, SNMP_KIND_VBL));
  HSNMP_VBL handle = SnmpCreateVbl(session, nullptr, nullptr);
  auto* vbl = static_cast<SnmpVblRecord*>(SnmpHandleOfKind(handle, SNMP_KIND_VBL));
  // A failed creation shows up here as a null list and is reported as an allocation error.
  uint32_t result = vbl ? FillTranslated(vbl, p->trap, decoded) : static_cast<uint32_t>(SNMPAPI_ALLOC_ERROR);
  if (decoded) SnmpReleaseObject(decodedHandle);
  // Must follow FillTranslated, which reads the enterprise ids from these fields.
  SnmpFreeTrapFields(&p->trap);
  if (result != SNMPAPI_SUCCESS) {
    if (vbl) SnmpReleaseObject(handle);
    // The old list is already released, so the PDU must not keep its handle.
    p->vbl = 0;
    return result;
  }
  p->vbl = handle;
  p->type = SNMP_PDU_TRAP;
  p->requestId = kTranslatedRequestId;
  p->errorStatus = 0;
  p->errorIndex = 0;
  p->trap.genericTrap = p->trap.specificTrap = 0;
  p->trap.timeStamp = 0;
  return SNMPAPI_SUCCESS;
}
