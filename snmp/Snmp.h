// The SNMP library's flat interface: every call returns 0 on failure (see SnmpGetLastError).
// Any thread may call it: calls run one at a time under the library's lock, and one that waits
// on a serial cable lets the others run meanwhile.
#pragma once

#include "SnmpTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

// Start and stop.
SNMPAPI_STATUS SNMPAPI_CALL SnmpStartup(smiLPUINT32 major, smiLPUINT32 minor, smiLPUINT32 level,
                                        smiLPUINT32 translateMode, smiLPUINT32 retransmitMode);
SNMPAPI_STATUS SNMPAPI_CALL SnmpCleanup(void);

// Sessions and errors.
HSNMP_SESSION SNMPAPI_CALL SnmpOpen(SnmpWindowHandle hWnd, smiUINT32 wMsg);
SNMPAPI_STATUS SNMPAPI_CALL SnmpClose(HSNMP_SESSION session);
SNMPAPI_STATUS SNMPAPI_CALL SnmpGetLastError(HSNMP_SESSION session);

// Modes, time-outs and retries (the library never retransmits by itself).
SNMPAPI_STATUS SNMPAPI_CALL SnmpGetTranslateMode(smiLPUINT32 mode);
SNMPAPI_STATUS SNMPAPI_CALL SnmpSetTranslateMode(smiUINT32 mode);
SNMPAPI_STATUS SNMPAPI_CALL SnmpGetRetransmitMode(smiLPUINT32 mode);
SNMPAPI_STATUS SNMPAPI_CALL SnmpSetRetransmitMode(smiUINT32 mode);
SNMPAPI_STATUS SNMPAPI_CALL SnmpSetTimeout(HSNMP_ENTITY entity, smiTIMETICKS timeout);
SNMPAPI_STATUS SNMPAPI_CALL SnmpGetTimeout(HSNMP_ENTITY entity, smiLPTIMETICKS policy,
                                           smiLPTIMETICKS actual);
SNMPAPI_STATUS SNMPAPI_CALL SnmpSetRetry(HSNMP_ENTITY entity, smiUINT32 count);
SNMPAPI_STATUS SNMPAPI_CALL SnmpGetRetry(HSNMP_ENTITY entity, smiLPUINT32 policy,
                                         smiLPUINT32 actual);

// Entities: "a.b.c.d" or a host name with a dot (UDP), "COMn" or "COMn:" (serial),
// "network-node" or "network:node" in hexadecimal (IPX).
HSNMP_ENTITY SNMPAPI_CALL SnmpStrToEntity(HSNMP_SESSION session, const char* text);
SNMPAPI_STATUS SNMPAPI_CALL SnmpEntityToStr(HSNMP_ENTITY entity, smiUINT32 size, char* buffer);
SNMPAPI_STATUS SNMPAPI_CALL SnmpFreeEntity(HSNMP_ENTITY entity);

// Contexts: an SNMPv1 community.
HSNMP_CONTEXT SNMPAPI_CALL SnmpStrToContext(HSNMP_SESSION session, smiLPCOCTETS community);
SNMPAPI_STATUS SNMPAPI_CALL SnmpContextToStr(HSNMP_CONTEXT context, smiLPOCTETS community);
SNMPAPI_STATUS SNMPAPI_CALL SnmpFreeContext(HSNMP_CONTEXT context);

// Messages.
SNMPAPI_STATUS SNMPAPI_CALL SnmpSendMsg(HSNMP_SESSION session, HSNMP_ENTITY srcEntity,
                                        HSNMP_ENTITY dstEntity, HSNMP_CONTEXT context,
                                        HSNMP_PDU pdu);
SNMPAPI_STATUS SNMPAPI_CALL SnmpRecvMsg(HSNMP_SESSION session, LPHSNMP_ENTITY srcEntity,
                                        LPHSNMP_ENTITY dstEntity, LPHSNMP_CONTEXT context,
                                        LPHSNMP_PDU pdu);
SNMPAPI_STATUS SNMPAPI_CALL SnmpEncodeMsg(HSNMP_SESSION session, HSNMP_ENTITY srcEntity,
                                          HSNMP_ENTITY dstEntity, HSNMP_CONTEXT context,
                                          HSNMP_PDU pdu, smiLPOCTETS octets);
SNMPAPI_STATUS SNMPAPI_CALL SnmpDecodeMsg(HSNMP_SESSION session, LPHSNMP_ENTITY srcEntity,
                                          LPHSNMP_ENTITY dstEntity, LPHSNMP_CONTEXT context,
                                          LPHSNMP_PDU pdu, smiLPCOCTETS octets);
SNMPAPI_STATUS SNMPAPI_CALL SnmpRegister(HSNMP_SESSION session, HSNMP_ENTITY srcEntity,
                                         HSNMP_ENTITY dstEntity, HSNMP_CONTEXT context,
                                         smiLPCOID notification, smiUINT32 state);
// Not part of the standard interface: the last received message's bytes. buffer must hold
// SNMP_MAX_MESSAGE bytes (a received message is never longer).
SNMPAPI_STATUS SNMPAPI_CALL SnmpGetRawMessage(smiLPBYTE buffer, smiLPUINT32 length);
// Not part of the standard interface: the serial device's query answer (1, else the
// transport's error number, not recorded).
SNMPAPI_STATUS SNMPAPI_CALL SnmpSerialQuery(HSNMP_SESSION session, HSNMP_ENTITY entity,
                                            smiLPBYTE buffer, smiUINT32 size);

// PDUs. An SNMPv1 Trap PDU (SNMP_PDU_V1TRAP) made here has no trap fields, and
// SnmpEncodeMsg refuses it with SNMPAPI_PDU_INVALID; received SNMPv1 Traps arrive rewritten
// as SNMPv2 Traps (SNMP_PDU_TRAP).
HSNMP_PDU SNMPAPI_CALL SnmpCreatePdu(HSNMP_SESSION session, smiUINT32 type, smiINT32 requestId,
                                     smiINT errorStatus, smiINT errorIndex, HSNMP_VBL vbl);
SNMPAPI_STATUS SNMPAPI_CALL SnmpGetPduData(HSNMP_PDU pdu, smiLPUINT32 type,
                                           smiLPINT32 requestId, smiLPINT errorStatus,
                                           smiLPINT errorIndex, LPHSNMP_VBL vbl);
SNMPAPI_STATUS SNMPAPI_CALL SnmpSetPduData(HSNMP_PDU pdu, const smiINT* type,
                                           const smiINT32* requestId,
                                           const smiINT* nonRepeaters,
                                           const smiINT* maxRepetitions, const HSNMP_VBL* vbl);
HSNMP_PDU SNMPAPI_CALL SnmpDuplicatePdu(HSNMP_SESSION session, HSNMP_PDU pdu);
SNMPAPI_STATUS SNMPAPI_CALL SnmpFreePdu(HSNMP_PDU pdu);

// Variable-binding lists (at most 32 bindings; indexes count from 1).
HSNMP_VBL SNMPAPI_CALL SnmpCreateVbl(HSNMP_SESSION session, smiLPCOID name, smiLPCVALUE value);
HSNMP_VBL SNMPAPI_CALL SnmpDuplicateVbl(HSNMP_SESSION session, HSNMP_VBL vbl);
SNMPAPI_STATUS SNMPAPI_CALL SnmpFreeVbl(HSNMP_VBL vbl);
SNMPAPI_STATUS SNMPAPI_CALL SnmpCountVbl(HSNMP_VBL vbl);
SNMPAPI_STATUS SNMPAPI_CALL SnmpGetVb(HSNMP_VBL vbl, smiUINT32 index, smiLPOID name,
                                      smiLPVALUE value);
SNMPAPI_STATUS SNMPAPI_CALL SnmpSetVb(HSNMP_VBL vbl, smiUINT32 index, smiLPCOID name,
                                      smiLPCVALUE value);
SNMPAPI_STATUS SNMPAPI_CALL SnmpDeleteVb(HSNMP_VBL vbl, smiUINT32 index);

// OIDs and descriptors.
SNMPAPI_STATUS SNMPAPI_CALL SnmpStrToOid(const char* text, smiLPOID oid);
SNMPAPI_STATUS SNMPAPI_CALL SnmpOidToStr(smiLPCOID oid, smiUINT32 size, char* buffer);
SNMPAPI_STATUS SNMPAPI_CALL SnmpOidCopy(smiLPCOID src, smiLPOID dst);
SNMPAPI_STATUS SNMPAPI_CALL SnmpOidCompare(smiLPCOID a, smiLPCOID b, smiUINT32 maxlen,
                                           smiLPINT result);
SNMPAPI_STATUS SNMPAPI_CALL SnmpFreeDescriptor(smiUINT32 syntax, smiLPOPAQUE descriptor);

#ifdef __cplusplus
}
#endif
