// Task records and the handle table of the SNMP library, with error recording.
#include <stdlib.h>
#include <string.h>
#include "SnmpInternal.h"

SnmpTaskRecord g_snmpTasks[SNMP_MAX_TASKS];
SnmpHandleSlot g_snmpHandles[SNMP_HANDLE_SLOTS];

namespace {

const uint32_t kHandleMask = 0xFFFF;

// The calling process always runs; asking the system is needed for other owners only.
bool OwnerRuns(uint32_t owner, uint32_t self) {
  if (owner == 0) return false;
  return owner == self || SnmpIsProcessAlive(owner);
}

bool RecordFree(const SnmpTaskRecord& task, uint32_t self) {
  return !OwnerRuns(task.processId, self);
}

// Kept out of line so that the compiler does not fold it and the memset after it back into
// a calloc.
__attribute__((noinline)) void* AllocateRecord(size_t size) { return malloc(size); }

}  // namespace

SnmpTaskRecord* SnmpTaskFind() {
  uint32_t self = SnmpCurrentProcessId();
  if (self == 0) return nullptr;
  for (SnmpTaskRecord& task : g_snmpTasks)
    if (task.processId == self) return &task;
  return nullptr;
}

SnmpTaskRecord* SnmpTaskAttach() {
  if (SnmpTaskRecord* task = SnmpTaskFind()) return task;
  uint32_t self = SnmpCurrentProcessId();
  if (self == 0) return nullptr;
  for (SnmpTaskRecord& task : g_snmpTasks) {
    if (!RecordFree(task, self)) continue;
    // The tables belong to this process, so a stale record's buffer is ours to release.
    free(task.receiveBuffer.ptr);
    task.receiveBuffer.ptr = nullptr;
    task.processId = self;
    task.lastError = 1;
    task.translateMode = SNMPAPI_UNTRANSLATED_V1;
    task.retransmitMode = SNMPAPI_OFF;
    task.nextRequestId = 2;
    task.receiveBuffer.ptr = static_cast<smiLPBYTE>(malloc(SNMP_MAX_MESSAGE));
    task.receiveBuffer.len = SNMP_MAX_MESSAGE;
    if (!task.receiveBuffer.ptr) {
      task.processId = 0;
      task.receiveBuffer.len = 0;
      return nullptr;
    }
    return &task;
  }
  return nullptr;
}

void SnmpTaskRelease(SnmpTaskRecord* task) {
  free(task->receiveBuffer.ptr);
  task->receiveBuffer.ptr = nullptr;
  task->receiveBuffer.len = 0;
  task->processId = 0;
}

SNMPAPI_STATUS SnmpSetError(HSNMP_SESSION session, uint32_t error) {
  if (error == 1) return SNMPAPI_FAILURE;
  SnmpTaskRecord* task = SnmpTaskFind();
  if (!task) return SNMPAPI_FAILURE;
  task->lastError = error;
  if (session) {
    if (auto* s = static_cast<SnmpSessionRecord*>(SnmpHandleOfKind(session, SNMP_KIND_SESSION)))
      s->lastError = error;
  }
  return SNMPAPI_FAILURE;
}

namespace {

// The object of a slot whose owner still runs; every call on a handle comes through here.
__attribute__((always_inline)) inline void* LookUp(uint32_t handle) {
  uint32_t index = handle & kHandleMask;
  if (index < 1 || index >= SNMP_HANDLE_SLOTS) return nullptr;
  SnmpHandleSlot& slot = g_snmpHandles[index];
  if (slot.ownerProcessId == 0) return nullptr;
  if (!OwnerRuns(slot.ownerProcessId, SnmpCurrentProcessId())) {
    SnmpReleaseObject(index);
    return nullptr;
  }
  return slot.object;
}

__attribute__((always_inline)) inline void* LookUpKind(uint32_t handle, uint32_t kind) {
  auto* header = static_cast<SnmpObjectHeader*>(LookUp(handle));
  if (!header || header->kind != kind) return nullptr;
  return header;
}

}  // namespace

void* SnmpHandleGet(uint32_t handle) { return LookUp(handle); }

void* SnmpHandleOfKind(uint32_t handle, uint32_t kind) { return LookUpKind(handle, kind); }

void* SnmpHandleCheck(uint32_t handle, uint32_t kind, HSNMP_SESSION errorSession) {
  void* object = LookUpKind(handle, kind);
  if (!object) SnmpSetError(errorSession, SNMPAPI_ENTITY_INVALID);
  return object;
}

void* SnmpHandleAlloc(size_t size, uint32_t* handle) {
  *handle = 0;
  uint32_t self = SnmpCurrentProcessId();
  for (uint32_t index = 1; index < SNMP_HANDLE_SLOTS; ++index) {
    SnmpHandleSlot& slot = g_snmpHandles[index];
    if (slot.ownerProcessId == self) continue;  // the common case, tested without a call
    if (OwnerRuns(slot.ownerProcessId, self)) continue;
    if (slot.object) SnmpReleaseObject(index);
    // malloc and memset rather than calloc: the allocator's per-thread cache serves malloc
    // but not calloc, and these small records come and go with every message.
    void* object = AllocateRecord(size);
    if (!object) break;
    memset(object, 0, size);
    slot.object = object;
    slot.ownerProcessId = self;
    *handle = index;
    return object;
  }
  SnmpSetError(0, SNMPAPI_ALLOC_ERROR);
  return nullptr;
}

void SnmpHandleFree(uint32_t handle) {
  uint32_t index = handle & kHandleMask;
  if (index < 1 || index >= SNMP_HANDLE_SLOTS) return;
  free(g_snmpHandles[index].object);
  g_snmpHandles[index].object = nullptr;
  g_snmpHandles[index].ownerProcessId = 0;
}

void SnmpReleaseObject(uint32_t handle) {
  uint32_t index = handle & kHandleMask;
  if (index < 1 || index >= SNMP_HANDLE_SLOTS) return;
  auto* header = static_cast<SnmpObjectHeader*>(g_snmpHandles[index].object);
  if (header) {
    if (header->kind == SNMP_KIND_VBL)
      SnmpVblClear(reinterpret_cast<SnmpVblRecord*>(header));
    else if (header->kind == SNMP_KIND_PDU)
      SnmpFreeTrapFields(&reinterpret_cast<SnmpPduRecord*>(header)->trap);
  }
  SnmpHandleFree(index);
}
