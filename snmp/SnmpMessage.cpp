// Message calls: encode and decode, send and receive through the transports, trap
// registration, the raw received message and the serial query.
#include <stdlib.h>
#include <string.h>
#include "BerCodec.h"
#include "Snmp.h"
#include "SnmpLock.h"
#include "SnmpTransport.h"

// Moves messages between PDU objects and the transports. SnmpSendMsg encodes a PDU with its
// context and hands the bytes to the transport of the destination entity; SnmpRecvMsg asks the
// session's open transports in turn and decodes the first message into new objects. Every API call
// here holds the library lock, and nested calls such as SnmpEncodeMsg simply take it again. The
// flags on this line record which transports have been put to use, so that SnmpCleanupTransports
// knows whose Cleanup to run; SnmpStartup zeroes them.
uint32_t g_snmpTransportStarted[SNMP_TRANSPORT_COUNT];

namespace {

// Yields null for a handle that is not a session; the callers here then record
// SNMPAPI_SESSION_INVALID themselves.
SnmpSessionRecord* SessionOf(HSNMP_SESSION session) {
  return static_cast<SnmpSessionRecord*>(SnmpHandleOfKind(session, SNMP_KIND_SESSION));
}

// The transport's table, with its started flag set: the library now has to clean it up.
const SnmpTransportOps* StartTransport(uint32_t transport) {
  const SnmpTransportOps* ops = SnmpTransportTable(transport);
  // The flag goes up before the operation is tried, so a transport whose Send or Register then
  // fails is still cleaned up.
  if (ops && transport < SNMP_TRANSPORT_COUNT) g_snmpTransportStarted[transport] = 1;
  return ops;
}

// Zero entries are skipped, so this also serves when the second allocation failed and the pair is
// half filled.
void ReleaseAll(HSNMP_ENTITY* handles, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (handles[i]) SnmpReleaseObject(handles[i]);
    handles[i] = 0;
  }
}

// Restores the header a transport might have overwritten while filling an entity.
void KeepHeader(SnmpEntityRecord* e, HSNMP_SESSION session) {
  e->kind = SNMP_KIND_ENTITY;
  e->session = session;
}

}  // namespace

// Closes whatever the session has open and keeps going after a failure, so one bad transport does
// not leave the others open. The first error is the one returned: if UDP and serial both fail, the
// caller sees UDP's.
uint32_t SnmpCloseTransports(SnmpSessionRecord* s) {
  uint32_t first = SNMPAPI_SUCCESS;
  // Indexed by transport number, so the order of the entries matters. A serial port counts as open
  // even when the connection was not completed, because the port itself is then still held.
  const bool open[SNMP_TRANSPORT_COUNT] = {
      s->udpOpen != 0, s->ipxOpen != 0, s->serialConnected != 0 || s->serialPort != SNMP_NO_PORT};
  for (uint32_t t = 0; t < SNMP_TRANSPORT_COUNT; ++t) {
    if (!open[t]) continue;
    const SnmpTransportOps* ops = SnmpTransportTable(t);
    if (!ops || !ops->Close) continue;
    uint32_t result = ops->Close(s);
    if (result != SNMPAPI_SUCCESS && first == SNMPAPI_SUCCESS) first = result;
  }
  return first;
}

// Closes no sessions itself; SnmpCleanup calls it after the sessions have been closed.
void SnmpCleanupTransports() {
  for (uint32_t t = 0; t < SNMP_TRANSPORT_COUNT; ++t) {
    if (!g_snmpTransportStarted[t]) continue;
    const SnmpTransportOps* ops = SnmpTransportTable(t);
    if (ops && ops->Cleanup) ops->Cleanup();
  }
}

// Returns the length of the encoded message. The source entity is accepted but neither checked nor
// used.
SNMPAPI_STATUS SNMPAPI_CALL SnmpEncodeMsg(HSNMP_SESSION session, HSNMP_ENTITY,
                                          HSNMP_ENTITY dstEntity, HSNMP_CONTEXT context,
                                          HSNMP_PDU pdu, smiLPOCTETS octets) {
  SnmpCallLock lock;
  if (!SnmpTaskFind()) return SNMPAPI_FAILURE;
  if (!SnmpHandleCheck(session, SNMP_KIND_SESSION, session)) return SNMPAPI_FAILURE;
  if (!SnmpHandleCheck(dstEntity, SNMP_KIND_ENTITY, session)) return SNMPAPI_FAILURE;
  auto* c = static_cast<SnmpContextRecord*>(SnmpHandleCheck(context, SNMP_KIND_CONTEXT, session));
  if (!c) return SNMPAPI_FAILURE;
  auto* p = static_cast<SnmpPduRecord*>(SnmpHandleCheck(pdu, SNMP_KIND_PDU, session));
  if (!p) return SNMPAPI_FAILURE;
  if (!octets) return SnmpSetError(session, SNMPAPI_OTHER_ERROR);
  // No call fills the trap fields of an SNMPv1 Trap PDU, so one made by SnmpCreatePdu has
  // none to send.
  if (p->type == SNMP_PDU_V1TRAP && p->trap.enterprise.len == 0)
    return SnmpSetError(session, SNMPAPI_PDU_INVALID);
  // From here on a failure leaves an empty descriptor, never a stale pointer the caller might
  // free. The earlier failures leave the descriptor as it was.
  octets->len = 0;
  octets->ptr = nullptr;
  uint8_t buffer[SNMP_MAX_MESSAGE];
  BerEncoder encoder;
  BerEncoderInit(&encoder, buffer, sizeof(buffer));
  if (!BerEncodeMessage(&encoder, p, c)) return SnmpSetError(session, encoder.error);
  // The message ends at the end of the buffer and begins at encoder.position. With position 40
  // bytes before the end, the length is 40.
  size_t length = static_cast<size_t>(buffer + sizeof(buffer) - encoder.position);
  // The encoded bytes lie on the stack, so the caller gets a heap copy, which it owns and must
  // free, as SnmpSendMsg does.
  auto* copy = static_cast<smiLPBYTE>(malloc(length));
  if (!copy) return SnmpSetError(session, SNMPAPI_ALLOC_ERROR);
  memcpy(copy, encoder.position, length);
  octets->ptr = copy;
  octets->len = static_cast<smiUINT32>(length);
  return octets->len;
}

// Builds a context and a PDU from the bytes, and hands out their handles once everything has
// succeeded; until then both outputs stay 0. The two entity parameters are ignored, which is why
// SnmpRecvMsg can pass null for them.
SNMPAPI_STATUS SNMPAPI_CALL SnmpDecodeMsg(HSNMP_SESSION session, LPHSNMP_ENTITY,
                                          LPHSNMP_ENTITY, LPHSNMP_CONTEXT context,
                                          LPHSNMP_PDU pdu, smiLPCOCTETS octets) {
  SnmpCallLock lock;
  if (!SnmpHandleCheck(session, SNMP_KIND_SESSION, 0)) return SNMPAPI_FAILURE;
  if (!context) return SnmpSetError(session, SNMPAPI_CONTEXT_INVALID);
  if (!pdu) return SnmpSetError(session, SNMPAPI_PDU_INVALID);
  *context = 0;
  *pdu = 0;
  HSNMP_CONTEXT contextHandle = 0;
  auto* c = static_cast<SnmpContextRecord*>(
      SnmpHandleAlloc(sizeof(SnmpContextRecord), &contextHandle, SNMP_CONTEXT_ZEROED));
  if (!c) return SnmpSetError(session, SNMPAPI_ALLOC_ERROR);
  c->kind = SNMP_KIND_CONTEXT;
  c->session = session;
  // The PDU as SnmpCreatePdu(session, SNMP_PDU_RESPONSE, 1, 0, 0, 0) makes it; the decoder
  // fills in the rest.
  HSNMP_PDU pduHandle = 0;
  auto* p = static_cast<SnmpPduRecord*>(SnmpHandleAlloc(sizeof(SnmpPduRecord), &pduHandle));
  if (!p) {
    // The context already occupies a handle slot, which would stay taken if it were not given back
    // here.
    SnmpHandleFree(contextHandle);
    return SnmpSetError(session, SNMPAPI_ALLOC_ERROR);
  }
  p->kind = SNMP_KIND_PDU;
  p->session = session;
  p->type = SNMP_PDU_RESPONSE;
  p->requestId = 1;
  BerDecoder decoder;
  // Null octets reach the decoder as a null pointer with length 0.
  BerDecoderInit(&decoder, octets ? octets->ptr : nullptr, octets ? octets->len : 0);
  uint32_t error = SNMPAPI_SUCCESS;
  if (!BerDecodeMessage(&decoder, p, c)) error = decoder.error;
  // Translation needs the decoded trap fields, so it can run only after a successful decode. Its
  // error takes the same exit as a decoding error.
  if (error == SNMPAPI_SUCCESS && p->type == SNMP_PDU_V1TRAP)
    error = SnmpTranslateV1Trap(session, pduHandle);
  if (error != SNMPAPI_SUCCESS) {
    // The variable list may be partly built when decoding fails. It has to go before the PDU,
    // because p is not valid once the PDU is released.
    if (p->vbl) SnmpReleaseObject(p->vbl);
    SnmpReleaseObject(pduHandle);
    SnmpHandleFree(contextHandle);
    return SnmpSetError(session, error);
  }
  *context = contextHandle;
  *pdu = pduHandle;
  return octets->len;
}

// On success the return value is the PDU's request id, which the caller can match against the
// reply.
SNMPAPI_STATUS SNMPAPI_CALL SnmpSendMsg(HSNMP_SESSION session, HSNMP_ENTITY srcEntity,
                                        HSNMP_ENTITY dstEntity, HSNMP_CONTEXT context,
                                        HSNMP_PDU pdu) {
  SnmpCallLock lock;
  SnmpSessionRecord* s = SessionOf(session);
  if (!s) return SnmpSetError(session, SNMPAPI_SESSION_INVALID);
  // A zero source entity is allowed; a nonzero one must be a real entity.
  if (srcEntity && !SnmpHandleOfKind(srcEntity, SNMP_KIND_ENTITY))
    return SnmpSetError(session, SNMPAPI_ENTITY_INVALID);
  auto* dst = static_cast<SnmpEntityRecord*>(SnmpHandleOfKind(dstEntity, SNMP_KIND_ENTITY));
  if (!dst) return SnmpSetError(session, SNMPAPI_ENTITY_INVALID);
  if (!SnmpHandleOfKind(context, SNMP_KIND_CONTEXT))
    return SnmpSetError(session, SNMPAPI_CONTEXT_INVALID);
  auto* p = static_cast<SnmpPduRecord*>(SnmpHandleOfKind(pdu, SNMP_KIND_PDU));
  if (!p) return SnmpSetError(session, SNMPAPI_PDU_INVALID);
  smiOCTETS octets = {0, nullptr};
  // The failure is passed on without recording another error, so the one set by SnmpEncodeMsg
  // stays readable.
  if (!SnmpEncodeMsg(session, srcEntity, dstEntity, context, pdu, &octets)) return SNMPAPI_FAILURE;
  // The destination entity picks the transport, whichever ones the session has open.
  const SnmpTransportOps* ops = StartTransport(dst->transport);
  uint32_t result = ops && ops->Send ? ops->Send(s, dst, &octets) : static_cast<uint32_t>(SNMPAPI_TL_NOT_SUPPORTED);
  // Freed before the result is looked at, so both outcomes release the encoded copy.
  free(octets.ptr);
  if (result != SNMPAPI_SUCCESS) return SnmpSetError(session, result);
  return static_cast<SNMPAPI_STATUS>(p->requestId);
}

// On success the caller receives four new handles: two entities, a context and a PDU. On failure
// those made so far are released and the outputs stay 0.
SNMPAPI_STATUS SNMPAPI_CALL SnmpRecvMsg(HSNMP_SESSION session, LPHSNMP_ENTITY srcEntity,
                                        LPHSNMP_ENTITY dstEntity, LPHSNMP_CONTEXT context,
                                        LPHSNMP_PDU pdu) {
  SnmpCallLock lock;
  SnmpSessionRecord* s = SessionOf(session);
  if (!s) return SnmpSetError(session, SNMPAPI_SESSION_INVALID);
  if (!srcEntity || !dstEntity) return SnmpSetError(session, SNMPAPI_ENTITY_INVALID);
  if (!context) return SnmpSetError(session, SNMPAPI_CONTEXT_INVALID);
  if (!pdu) return SnmpSetError(session, SNMPAPI_PDU_INVALID);
  *srcEntity = *dstEntity = 0;
  *context = 0;
  *pdu = 0;
  SnmpTaskRecord* task = SnmpTaskFind();
  if (!task || !task->receiveBuffer.ptr) return SNMPAPI_FAILURE;
  task->receiveBuffer.len = SNMP_MAX_MESSAGE;
  HSNMP_ENTITY made[2] = {0, 0};
  SnmpEntityRecord* src = SnmpEntityAlloc(session, &made[0]);
  // The second entity is tried only if the first exists, so testing dst alone covers both.
  // SnmpEntityAlloc has already recorded the error.
  SnmpEntityRecord* dst = src ? SnmpEntityAlloc(session, &made[1]) : nullptr;
  if (!dst) {
    ReleaseAll(made, 2);
    return SNMPAPI_FAILURE;
  }
  // Unlike SnmpCloseTransports, this needs a completed serial connection: a port that is merely
  // held has nothing to receive.
  const bool open[SNMP_TRANSPORT_COUNT] = {s->udpOpen != 0, s->ipxOpen != 0,
                                           s->serialConnected != 0};
  uint32_t result = 0;  // nothing open: the call fails with 0 recorded
  bool received = false;
  // The first success ends the loop. With UDP and IPX both open, a UDP message is returned and IPX
  // is not asked in this call. If none succeeds, the last error is the one reported.
  for (uint32_t t = 0; t < SNMP_TRANSPORT_COUNT && !received; ++t) {
    if (!open[t]) continue;
    const SnmpTransportOps* ops = SnmpTransportTable(t);
    if (!ops || !ops->Receive) continue;
    // Set again for each transport, since a failed Receive may have changed the length.
    task->receiveBuffer.len = SNMP_MAX_MESSAGE;
    result = ops->Receive(s, src, dst, &task->receiveBuffer);
    KeepHeader(src, session);
    KeepHeader(dst, session);
    received = result == SNMPAPI_SUCCESS;
  }
  if (!received) {
    // Makes SnmpGetRawMessage report no message after a failed receive.
    task->receiveBuffer.len = 0;
    ReleaseAll(made, 2);
    SnmpSetError(session, result);
    return SNMPAPI_FAILURE;
  }
  // The length comes from the transport, so it is capped at the buffer size before the decoder
  // relies on it.
  if (task->receiveBuffer.len > SNMP_MAX_MESSAGE) task->receiveBuffer.len = SNMP_MAX_MESSAGE;
  HSNMP_CONTEXT c = 0;
  HSNMP_PDU p = 0;
  // Any decoding failure is reported as SNMPAPI_OUTPUT_TRUNCATED, replacing the decoder's error.
  // The bytes stay in the task's buffer, where SnmpGetRawMessage can still fetch them.
  if (!SnmpDecodeMsg(session, nullptr, nullptr, &c, &p, &task->receiveBuffer)) {
    ReleaseAll(made, 2);
    return SnmpSetError(session, SNMPAPI_OUTPUT_TRUNCATED);
  }
  *srcEntity = made[0];
  *dstEntity = made[1];
  *context = c;
  *pdu = p;
  auto* record = static_cast<SnmpPduRecord*>(SnmpHandleOfKind(p, SNMP_KIND_PDU));
  return static_cast<SNMPAPI_STATUS>(record->requestId);
}

// Uses only the session, the source entity and the state. The entity decides the transport if
// given; otherwise it is an open one, with UDP before IPX.
SNMPAPI_STATUS SNMPAPI_CALL SnmpRegister(HSNMP_SESSION session, HSNMP_ENTITY srcEntity,
                                         HSNMP_ENTITY, HSNMP_CONTEXT, smiLPCOID,
                                         smiUINT32 state) {
  SnmpCallLock lock;
  SnmpSessionRecord* s = SessionOf(session);
  if (!s) return SnmpSetError(session, SNMPAPI_SESSION_INVALID);
  // Also the answer when nothing is open, unless IPX has been started and UDP has not. If both
  // have been started, UDP stays.
  uint32_t transport = SNMP_TRANSPORT_UDP;
  if (srcEntity) {
    auto* e = static_cast<SnmpEntityRecord*>(SnmpHandleCheck(srcEntity, SNMP_KIND_ENTITY, session));
    if (!e) return SNMPAPI_FAILURE;
    if (e->transport == SNMP_TRANSPORT_SERIAL) return SnmpSetError(session, SNMPAPI_TL_NOT_SUPPORTED);
    transport = e->transport;
  } else if (s->udpOpen) {
    transport = SNMP_TRANSPORT_UDP;
  } else if (s->ipxOpen) {
    transport = SNMP_TRANSPORT_IPX;
  } else if (g_snmpTransportStarted[SNMP_TRANSPORT_IPX] &&
             !g_snmpTransportStarted[SNMP_TRANSPORT_UDP]) {
    transport = SNMP_TRANSPORT_IPX;
  }
  const SnmpTransportOps* ops = StartTransport(transport);
  uint32_t result = ops && ops->Register ? ops->Register(s, state) : static_cast<uint32_t>(SNMPAPI_TL_NOT_SUPPORTED);
  if (result != SNMPAPI_SUCCESS) return SnmpSetError(session, result);
  return SNMPAPI_SUCCESS;
}

// Copies the last received message as it arrived, before decoding. The call takes no capacity, so
// the buffer must have room for SNMP_MAX_MESSAGE bytes. With nothing received it succeeds with
// length 0.
SNMPAPI_STATUS SNMPAPI_CALL SnmpGetRawMessage(smiLPBYTE buffer, smiLPUINT32 length) {
  SnmpCallLock lock;
  SnmpTaskRecord* task = SnmpTaskFind();
  if (!task) return SNMPAPI_FAILURE;
  if (!buffer || !length) return SnmpSetError(0, SNMPAPI_OTHER_ERROR);
  uint32_t n = task->receiveBuffer.ptr ? task->receiveBuffer.len : 0;
  if (n > SNMP_MAX_MESSAGE) n = SNMP_MAX_MESSAGE;
  if (n) memcpy(buffer, task->receiveBuffer.ptr, n);
  *length = n;
  return SNMPAPI_SUCCESS;
}

// Hands back the transport's result directly and records no error for it.
SNMPAPI_STATUS SNMPAPI_CALL SnmpSerialQuery(HSNMP_SESSION session, HSNMP_ENTITY entity,
                                            smiLPBYTE buffer, smiUINT32 size) {
  SnmpCallLock lock;
  auto* s = static_cast<SnmpSessionRecord*>(SnmpHandleCheck(session, SNMP_KIND_SESSION, 0));
  if (!s) return SNMPAPI_FAILURE;
  auto* e = static_cast<SnmpEntityRecord*>(SnmpHandleCheck(entity, SNMP_KIND_ENTITY, 0));
  if (!e) return SNMPAPI_FAILURE;
  const SnmpTransportOps* ops = StartTransport(SNMP_TRANSPORT_SERIAL);
  if (!ops || !ops->Query) return SNMPAPI_TL_NOT_SUPPORTED;
  return ops->Query(s, e, buffer, size);
}
