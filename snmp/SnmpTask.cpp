// Task records and the handle table of the SNMP library, with error recording.
#include <stdlib.h>
#include <string.h>
#include "SnmpInternal.h"
#include "SnmpLock.h"

SnmpTaskRecord g_snmpTasks[SNMP_MAX_TASKS];
uint32_t g_snmpSelfId = 0;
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

// Size classes of the block cache: powers of two from kSmallestClass bytes; a block larger
// than the largest class goes straight to the allocator.
const size_t kSmallestClassShift = 6;
const uint32_t kClassCount = 9;  // 64 bytes .. 16 KiB
const uint32_t kKeptPerClass = 4;
const uint32_t kUncachedClass = kClassCount;
// Each block carries its class in front, padded so that the caller's part stays aligned.
const size_t kBlockPrefix = 16;

struct BlockClass {
  uint32_t kept;
  void* blocks[kKeptPerClass];
};

BlockClass g_blockClasses[kClassCount];

uint32_t ClassOf(size_t size) {
  if (size <= (size_t(1) << kSmallestClassShift)) return 0;
  // Bits needed for size - 1: the power of two that holds size.
  const unsigned long long below = size - 1;
  uint32_t bits = 64 - static_cast<uint32_t>(__builtin_clzll(below));
  uint32_t cls = bits - kSmallestClassShift;
  return cls < kUncachedClass ? cls : kUncachedClass;
}

}  // namespace

void* SnmpBlockAlloc(size_t size) {
  if (size > SIZE_MAX - kBlockPrefix) return nullptr;
  uint32_t cls = ClassOf(size);
  unsigned char* raw;
  if (cls < kClassCount && g_blockClasses[cls].kept) {
    BlockClass& kept = g_blockClasses[cls];
    raw = static_cast<unsigned char*>(kept.blocks[--kept.kept]);
  } else {
    size_t bytes = cls < kClassCount ? (size_t(1) << (kSmallestClassShift + cls)) : size;
    raw = static_cast<unsigned char*>(malloc(bytes + kBlockPrefix));
    if (!raw) return nullptr;
    memcpy(raw, &cls, sizeof cls);
  }
  return raw + kBlockPrefix;
}

void SnmpBlockFree(void* block) {
  if (!block) return;
  unsigned char* raw = static_cast<unsigned char*>(block) - kBlockPrefix;
  uint32_t cls;
  memcpy(&cls, raw, sizeof cls);
  if (cls < kClassCount && g_blockClasses[cls].kept < kKeptPerClass) {
    BlockClass& kept = g_blockClasses[cls];
    kept.blocks[kept.kept++] = raw;
    return;
  }
  free(raw);
}

void SnmpBlockCacheRelease() {
  for (BlockClass& kept : g_blockClasses) {
    while (kept.kept) free(kept.blocks[--kept.kept]);
  }
}

namespace {
// The record SnmpTaskFind last found; most calls of a process ask for the same one.
SnmpTaskRecord* g_lastTask = nullptr;
}  // namespace

SnmpTaskRecord* SnmpTaskFind() {
  uint32_t self = SnmpCurrentProcessId();
  if (self == 0) return nullptr;
  if (g_lastTask && g_lastTask->processId == self) return g_lastTask;
  for (SnmpTaskRecord& task : g_snmpTasks) {
    if (task.processId == self) {
      g_lastTask = &task;
      return &task;
    }
  }
  return nullptr;
}

SnmpTaskRecord* SnmpTaskAttach() {
  g_snmpSelfId = SnmpCurrentProcessId();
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
  // Held already by the calls of the tables; the OID and descriptor calls touch no table
  // but this one and take it here only.
  SnmpCallLock lock;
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

void* SnmpHandleOfKindSlow(uint32_t handle, uint32_t kind) { return LookUpKind(handle, kind); }

void* SnmpHandleCheckSlow(uint32_t handle, uint32_t kind, HSNMP_SESSION errorSession) {
  void* object = LookUpKind(handle, kind);
  if (!object) SnmpSetError(errorSession, SNMPAPI_ENTITY_INVALID);
  return object;
}

namespace {
// Every slot below this index belongs to the calling process, so the search for the lowest
// free slot starts here; freeing a slot lowers it again.
uint32_t g_firstSlotNotOurs = 1;
}  // namespace

void* SnmpHandleAllocUncleared(size_t size, uint32_t* handle) {
  *handle = 0;
  uint32_t self = SnmpCurrentProcessId();
  uint32_t index = g_firstSlotNotOurs < 1 ? 1 : g_firstSlotNotOurs;
  bool allOursSoFar = true;
  for (; index < SNMP_HANDLE_SLOTS; ++index) {
    SnmpHandleSlot& slot = g_snmpHandles[index];
    if (slot.ownerProcessId == self) {  // the common case, tested without a call
      if (allOursSoFar) g_firstSlotNotOurs = index + 1;
      continue;
    }
    if (OwnerRuns(slot.ownerProcessId, self)) {
      allOursSoFar = false;
      continue;
    }
    if (slot.object) SnmpReleaseObject(index);
    void* object = SnmpBlockAlloc(size);
    if (!object) break;
    slot.object = object;
    slot.ownerProcessId = self;
    if (allOursSoFar) g_firstSlotNotOurs = index + 1;
    *handle = index;
    return object;
  }
  SnmpSetError(0, SNMPAPI_ALLOC_ERROR);
  return nullptr;
}

void SnmpHandleFree(uint32_t handle) {
  uint32_t index = handle & kHandleMask;
  if (index < 1 || index >= SNMP_HANDLE_SLOTS) return;
  if (index < g_firstSlotNotOurs) g_firstSlotNotOurs = index;
  SnmpBlockFree(g_snmpHandles[index].object);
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
