// Start-up and clean-up, sessions, errors, modes, time-outs, entities and contexts.
#include <stdlib.h>
#include <string.h>
#include "Snmp.h"
#include "SnmpInternal.h"
#include "SnmpLock.h"
#include "SnmpTransport.h"

namespace {

// Keeps the process's task record and the handle slots in which sessions, entities and contexts
// live. SnmpStartup has to come first, because the calls that look for a task fail without one.
// Objects made for a session carry its handle in their header, and SnmpClose finds them by it.
// SnmpCleanup closes the sessions, then drops the remaining handles, the task and the transports.
// Errors are kept per session, or in the task when the session given is 0.
const uint32_t kRetryScale = 10000;  // the task keeps the retry count scaled
const uint32_t kStartupVersion = 1;  // major, minor and level reported by SnmpStartup

// Empties every slot of this process, or of an owner that no longer runs, releasing what it
// holds; sessions first have their transports closed.
void ForgetHandles(bool allOwners) {
  uint32_t self = SnmpCurrentProcessId();
  // Starts at 1 because handle 0 stands for no object.
  for (uint32_t h = 1; h < SNMP_HANDLE_SLOTS; ++h) {
    SnmpHandleSlot& slot = g_snmpHandles[h];
    if (slot.ownerProcessId == 0) continue;
    bool mine = slot.ownerProcessId == self;
    // With allOwners false, slots of another process that still runs are left alone.
    if (!allOwners && !mine && SnmpIsProcessAlive(slot.ownerProcessId)) continue;
    auto* header = static_cast<SnmpObjectHeader*>(slot.object);
    // Only this process's own sessions have sockets or ports it can close. It must happen before
    // the release, since the close reads the session record.
    if (mine && header && header->kind == SNMP_KIND_SESSION)
      SnmpCloseTransports(reinterpret_cast<SnmpSessionRecord*>(header));
    SnmpReleaseObject(h);
  }
}

// Records no error itself, so SnmpCleanup can use it simply to test whether a slot holds a
// session.
SnmpSessionRecord* SessionOf(HSNMP_SESSION session) {
  return static_cast<SnmpSessionRecord*>(SnmpHandleOfKind(session, SNMP_KIND_SESSION));
}

}  // namespace

SNMPAPI_STATUS SNMPAPI_CALL SnmpStartup(smiLPUINT32 major, smiLPUINT32 minor, smiLPUINT32 level,
                                        smiLPUINT32 translateMode, smiLPUINT32 retransmitMode) {
  SnmpCallLock lock;
  // Attached before the old state is dropped, because the loop over the tasks below has to know
  // which record to keep.
  SnmpTaskRecord* task = SnmpTaskAttach();
  if (!task) return SNMPAPI_FAILURE;
  if (major) *major = kStartupVersion;
  if (minor) *minor = kStartupVersion;
  if (level) *level = kStartupVersion;
  if (translateMode) *translateMode = task->translateMode;
  if (retransmitMode) *retransmitMode = task->retransmitMode;
  // A new start forgets every open handle. The objects are released rather than left behind,
  // since the tables belong to this process alone.
  ForgetHandles(true);
  // Old sessions are gone by now, so no transport counts as started until it is used again.
  for (uint32_t& started : g_snmpTransportStarted) started = 0;
  for (int i = 1; i < SNMP_MAX_TASKS; ++i)
    if (&g_snmpTasks[i] != task) SnmpTaskRelease(&g_snmpTasks[i]);
  return SNMPAPI_SUCCESS;
}

// The order matters: sessions close while their transports still work, the transports are cleaned
// up after that, and the block cache goes last, once the objects have been released.
SNMPAPI_STATUS SNMPAPI_CALL SnmpCleanup(void) {
  SnmpCallLock lock;
  SnmpTaskRecord* task = SnmpTaskFind();
  if (!task) return SNMPAPI_FAILURE;
  uint32_t self = SnmpCurrentProcessId();
  for (uint32_t h = 1; h < SNMP_HANDLE_SLOTS; ++h) {
    // SnmpClose also empties the slots of the session's objects, so each slot is looked at afresh
    // when the loop reaches it. It takes the lock a second time, which only raises the depth.
    if (g_snmpHandles[h].ownerProcessId == self && SessionOf(h)) SnmpClose(h);
  }
  ForgetHandles(false);
  SnmpTaskRelease(task);
  SnmpCleanupTransports();
  SnmpBlockCacheRelease();
  return SNMPAPI_SUCCESS;
}

// Returns 0 if the library has not been started or no slot can be had. No transport is opened
// here.
HSNMP_SESSION SNMPAPI_CALL SnmpOpen(SnmpWindowHandle hWnd, smiUINT32 wMsg) {
  SnmpCallLock lock;
  SnmpTaskRecord* task = SnmpTaskFind();
  if (!task) return 0;
  uint32_t handle = 0;
  auto* s = static_cast<SnmpSessionRecord*>(SnmpHandleAlloc(sizeof(SnmpSessionRecord), &handle));
  if (!s) return 0;
  s->kind = SNMP_KIND_SESSION;
  // A session names itself as its session; SnmpClose relies on this to find what belongs to it.
  s->session = handle;
  s->window = hWnd;
  s->message = wMsg;
  s->lastError = 1;
  s->ownerProcessId = SnmpCurrentProcessId();
  // SnmpCloseTransports takes any other value for a port that is held, so this has to be set
  // before the session can be closed. The sockets get their own marker because 0 can be a valid
  // descriptor.
  s->serialPort = SNMP_NO_PORT;
  s->udp.datagram = s->udp.trap = SNMP_NO_SOCKET;
  s->ipx.datagram = s->ipx.trap = SNMP_NO_SOCKET;
  task->lastError = 1;
  return handle;
}

// Closing ends every entity, context and PDU made for the session, so handles to them must not be
// used afterwards.
SNMPAPI_STATUS SNMPAPI_CALL SnmpClose(HSNMP_SESSION session) {
  SnmpCallLock lock;
  SnmpSessionRecord* s = SessionOf(session);
  if (!s) return SnmpSetError(session, SNMPAPI_SESSION_INVALID);
  uint32_t closed = SnmpCloseTransports(s);
  // Kept in a local because the session record is freed below.
  HSNMP_SESSION own = s->session;
  for (uint32_t h = 1; h < SNMP_HANDLE_SLOTS; ++h) {
    auto* header = static_cast<SnmpObjectHeader*>(SnmpHandleGet(h));
    // Other sessions are passed over, and this one is freed last, after the objects that refer to
    // it.
    if (header && header->kind != SNMP_KIND_SESSION && header->session == own)
      SnmpReleaseObject(h);
  }
  SnmpHandleFree(own);
  // The session no longer exists, so the error goes to the task, where SnmpGetLastError(0) finds
  // it. The close has been carried out all the same.
  if (closed != SNMPAPI_SUCCESS) return SnmpSetError(0, closed);
  return SNMPAPI_SUCCESS;
}

// Returns the stored error code as its result, and reading does not clear it. Session 0 asks for
// the task's error; without a task the answer is SNMPAPI_NOT_INITIALIZED.
SNMPAPI_STATUS SNMPAPI_CALL SnmpGetLastError(HSNMP_SESSION session) {
  SnmpCallLock lock;
  if (session == 0) {
    SnmpTaskRecord* task = SnmpTaskFind();
    return task ? task->lastError : static_cast<uint32_t>(SNMPAPI_NOT_INITIALIZED);
  }
  if (SnmpSessionRecord* s = SessionOf(session)) return s->lastError;
  return SnmpSetError(0, SNMPAPI_ENTITY_INVALID);
}

SNMPAPI_STATUS SNMPAPI_CALL SnmpGetTranslateMode(smiLPUINT32 mode) {
  SnmpCallLock lock;
  SnmpTaskRecord* task = SnmpTaskFind();
  if (!task) return SNMPAPI_FAILURE;
  if (mode) *mode = task->translateMode;
  return SNMPAPI_SUCCESS;
}

// SNMPAPI_UNTRANSLATED_V1 is the one mode accepted, so there is nothing to store.
SNMPAPI_STATUS SNMPAPI_CALL SnmpSetTranslateMode(smiUINT32 mode) {
  SnmpCallLock lock;
  if (!SnmpTaskFind()) return SNMPAPI_FAILURE;
  if (mode != SNMPAPI_UNTRANSLATED_V1) return SnmpSetError(0, SNMPAPI_MODE_INVALID);
  return SNMPAPI_SUCCESS;
}

SNMPAPI_STATUS SNMPAPI_CALL SnmpGetRetransmitMode(smiLPUINT32 mode) {
  SnmpCallLock lock;
  SnmpTaskRecord* task = SnmpTaskFind();
  if (!task) return SNMPAPI_FAILURE;
  if (mode) *mode = task->retransmitMode;
  return SNMPAPI_SUCCESS;
}

// Accepts SNMPAPI_OFF alone and stores nothing.
SNMPAPI_STATUS SNMPAPI_CALL SnmpSetRetransmitMode(smiUINT32 mode) {
  SnmpCallLock lock;
  if (!SnmpTaskFind()) return SNMPAPI_FAILURE;
  if (mode != SNMPAPI_OFF) return SnmpSetError(0, SNMPAPI_MODE_INVALID);
  return SNMPAPI_SUCCESS;
}

// Checks the entity but keeps no time-out; SnmpGetTimeout answers 0 for both of its values.
SNMPAPI_STATUS SNMPAPI_CALL SnmpSetTimeout(HSNMP_ENTITY entity, smiTIMETICKS) {
  SnmpCallLock lock;
  if (!SnmpTaskFind()) return SNMPAPI_FAILURE;
  if (!SnmpHandleCheck(entity, SNMP_KIND_ENTITY, 0)) return SNMPAPI_FAILURE;
  return SNMPAPI_SUCCESS;
}

SNMPAPI_STATUS SNMPAPI_CALL SnmpGetTimeout(HSNMP_ENTITY entity, smiLPTIMETICKS policy,
                                           smiLPTIMETICKS actual) {
  SnmpCallLock lock;
  if (!SnmpTaskFind()) return SNMPAPI_FAILURE;
  if (!SnmpHandleCheck(entity, SNMP_KIND_ENTITY, 0)) return SNMPAPI_FAILURE;
  if (policy) *policy = 0;
  if (actual) *actual = 0;
  return SNMPAPI_SUCCESS;
}

SNMPAPI_STATUS SNMPAPI_CALL SnmpSetRetry(HSNMP_ENTITY, smiUINT32 count) {
  SnmpCallLock lock;
  SnmpTaskRecord* task = SnmpTaskFind();
  if (!task) return SNMPAPI_FAILURE;
  // Kept per task, not per entity: a count of 3 is stored as 30000 and read back as 3. The product
  // is 32 bits wide, so 429496 is the largest count that survives.
  task->retryCount = count * kRetryScale;
  return SNMPAPI_SUCCESS;
}

SNMPAPI_STATUS SNMPAPI_CALL SnmpGetRetry(HSNMP_ENTITY, smiLPUINT32 policy, smiLPUINT32 actual) {
  SnmpCallLock lock;
  SnmpTaskRecord* task = SnmpTaskFind();
  if (!task) return SNMPAPI_FAILURE;
  // Both outputs get the same number, as no separate actual count is kept.
  if (policy) *policy = task->retryCount / kRetryScale;
  if (actual) *actual = task->retryCount / kRetryScale;
  return SNMPAPI_SUCCESS;
}

// Takes no lock, so callers must hold it, as SnmpStrToEntity and SnmpRecvMsg do. The address
// fields are left for the transport to fill.
SnmpEntityRecord* SnmpEntityAlloc(HSNMP_SESSION session, HSNMP_ENTITY* handle) {
  auto* e = static_cast<SnmpEntityRecord*>(SnmpHandleAlloc(sizeof(SnmpEntityRecord), handle));
  if (!e) {
    SnmpSetError(session, SNMPAPI_ALLOC_ERROR);
    return nullptr;
  }
  e->kind = SNMP_KIND_ENTITY;
  e->session = session;
  return e;
}

HSNMP_ENTITY SNMPAPI_CALL SnmpStrToEntity(HSNMP_SESSION session, const char* text) {
  SnmpCallLock lock;
  if (!SnmpTaskFind() || !SessionOf(session))
    return SnmpSetError(session, SNMPAPI_SESSION_INVALID);
  HSNMP_ENTITY handle = 0;
  SnmpEntityRecord* e = SnmpEntityAlloc(session, &handle);
  if (!e) return 0;
  // The form of the text picks the transport: a dot means UDP, a leading "COM" serial, anything
  // else IPX. The dot is tested first, so "COM2" is serial but "COM2.x" goes to UDP. Null text
  // passes through and fails with the result preset below.
  uint32_t transport = SNMP_TRANSPORT_IPX;
  if (text && strchr(text, '.'))
    transport = SNMP_TRANSPORT_UDP;
  else if (text && strncmp(text, "COM", 3) == 0)
    transport = SNMP_TRANSPORT_SERIAL;
  const SnmpTransportOps* ops = SnmpTransportTable(transport);
  uint32_t result = SNMPAPI_ENTITY_UNKNOWN;
  if (text && ops && ops->TextToEntity) result = ops->TextToEntity(text, e);
  // TextToEntity fills a zero entity; the kind and session are the library's own.
  e->kind = SNMP_KIND_ENTITY;
  e->session = session;
  if (result != SNMPAPI_SUCCESS) {
    // The slot is given back, and the caller sees SNMPAPI_ENTITY_UNKNOWN whatever reason the
    // transport gave.
    SnmpHandleFree(handle);
    return SnmpSetError(session, SNMPAPI_ENTITY_UNKNOWN);
  }
  return handle;
}

SNMPAPI_STATUS SNMPAPI_CALL SnmpEntityToStr(HSNMP_ENTITY entity, smiUINT32 size, char* buffer) {
  SnmpCallLock lock;
  auto* e = static_cast<SnmpEntityRecord*>(SnmpHandleCheck(entity, SNMP_KIND_ENTITY, 0));
  if (!e) return SNMPAPI_FAILURE;
  const SnmpTransportOps* ops = SnmpTransportTable(e->transport);
  // A transport with no text form counts as success and leaves the buffer untouched.
  if (!ops || !ops->EntityToText) return SNMPAPI_SUCCESS;
  if (!buffer || size == 0) return SnmpSetError(0, SNMPAPI_OUTPUT_TRUNCATED);
  uint32_t result = ops->EntityToText(e, size, buffer);
  if (result != SNMPAPI_SUCCESS) return SnmpSetError(0, result);
  return SNMPAPI_SUCCESS;
}

SNMPAPI_STATUS SNMPAPI_CALL SnmpFreeEntity(HSNMP_ENTITY entity) {
  SnmpCallLock lock;
  if (!SnmpHandleCheck(entity, SNMP_KIND_ENTITY, 0)) return SNMPAPI_FAILURE;
  SnmpHandleFree(entity);
  return SNMPAPI_SUCCESS;
}

HSNMP_CONTEXT SNMPAPI_CALL SnmpStrToContext(HSNMP_SESSION session, smiLPCOCTETS community) {
  SnmpCallLock lock;
  if (!SnmpHandleCheck(session, SNMP_KIND_SESSION, 0)) return 0;
  if (!community || community->len == 0 || !community->ptr)
    return SnmpSetError(session, SNMPAPI_CONTEXT_INVALID);
  HSNMP_CONTEXT handle = 0;
  auto* c = static_cast<SnmpContextRecord*>(SnmpHandleAlloc(sizeof(SnmpContextRecord), &handle));
  if (!c) return SnmpSetError(session, SNMPAPI_ALLOC_ERROR);
  // A community of exactly SNMP_MAX_COMMUNITY bytes still fits. The slot is already taken at this
  // point, so refusing a longer one has to free it.
  if (community->len > SNMP_MAX_COMMUNITY) {
    SnmpHandleFree(handle);
    return SnmpSetError(session, SNMPAPI_OUTPUT_TRUNCATED);
  }
  c->kind = SNMP_KIND_CONTEXT;
  c->session = session;
  // The length is stored beside the bytes, so a community may contain zero bytes and needs no
  // terminator.
  c->communityLength = community->len;
  memcpy(c->community, community->ptr, community->len);
  return handle;
}

// The caller gets its own malloc copy and must free it. The bytes are not NUL-terminated, so the
// length has to be used.
SNMPAPI_STATUS SNMPAPI_CALL SnmpContextToStr(HSNMP_CONTEXT context, smiLPOCTETS community) {
  SnmpCallLock lock;
  auto* c = static_cast<SnmpContextRecord*>(SnmpHandleCheck(context, SNMP_KIND_CONTEXT, 0));
  if (!c) return SNMPAPI_FAILURE;
  if (!community) return SnmpSetError(0, SNMPAPI_OTHER_ERROR);
  community->len = 0;
  community->ptr = nullptr;
  // Asks for at least one byte, since malloc(0) may return null and an empty community would then
  // look like a failed allocation.
  auto* copy = static_cast<smiLPBYTE>(malloc(c->communityLength ? c->communityLength : 1));
  if (!copy) return SnmpSetError(0, SNMPAPI_ALLOC_ERROR);
  memcpy(copy, c->community, c->communityLength);
  community->ptr = copy;
  community->len = c->communityLength;
  return SNMPAPI_SUCCESS;
}

SNMPAPI_STATUS SNMPAPI_CALL SnmpFreeContext(HSNMP_CONTEXT context) {
  SnmpCallLock lock;
  // The kind check keeps a handle of another type from being freed as a context.
  if (!SnmpHandleCheck(context, SNMP_KIND_CONTEXT, 0)) return SNMPAPI_FAILURE;
  SnmpHandleFree(context);
  return SNMPAPI_SUCCESS;
}
