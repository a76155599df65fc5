// Key tree copy, check and delete behind MoveRegistryKey.
#include "RegistryMove.h"

#include <cstring>
#include <vector>

#include "RegistryKey.h"

namespace {

// One gate serves the whole process and is read without a lock, so it should be set before a move
// starts and not changed while one runs.
RegistryMoveGate g_gate = nullptr;

bool Allowed(RegistryMoveStep step, const char* name) {
  return g_gate == nullptr || g_gate(step, name);
}

// Copies every value and subkey of source into target, which is new and empty; stops at the
// first failure, because a failed copy is thrown away whole.
bool CopyTree(const CRegistryKey& source, CRegistryKey& target) {
  CString name;
  DWORD type = 0;
  std::vector<BYTE> data;
  for (DWORD i = 0;; ++i) {
    const LONG r = source.EnumValue(i, &name, &type, &data);
    if (r == ERROR_NO_MORE_ITEMS) break;
    if (r != ERROR_SUCCESS) return false;
    if (!Allowed(RegistryMoveStep::WriteValue, name)) return false;
    if (target.SetValue(name, type, data.data(), static_cast<DWORD>(data.size())) != ERROR_SUCCESS) return false;
  }
  for (DWORD i = 0;; ++i) {
    const LONG r = source.EnumSubkey(i, &name);
    if (r == ERROR_NO_MORE_ITEMS) break;
    if (r != ERROR_SUCCESS) return false;
    // Both keys of a level stay open while its subtree is copied, so a branch holds two handles
    // per level of depth; the destructors release them on the early returns too.
    CRegistryKey from;
    if (from.Open(source.GetHandle(), name, KEY_READ) != ERROR_SUCCESS) return false;
    if (!Allowed(RegistryMoveStep::CreateKey, name)) return false;
    CRegistryKey to;
    DWORD disposition = 0;
    if (to.Create(target.GetHandle(), name, KEY_ALL_ACCESS, &disposition) != ERROR_SUCCESS) return false;
    // Something already there is not ours to merge into.
    if (disposition != REG_CREATED_NEW_KEY) return false;
    if (!CopyTree(from, to)) return false;
  }
  return true;
}

// True when target holds exactly what source holds: the check made before a source is deleted.
bool SameTree(const CRegistryKey& source, const CRegistryKey& target) {
  // Equal counts come first because the loops below only look up source names in target. With two
  // source values and three target values the lookups could all succeed, and only 2 != 3 shows the
  // extra one.
  DWORD sourceKeys = 0, sourceValues = 0, targetKeys = 0, targetValues = 0;
  if (source.QueryInfo(&sourceKeys, &sourceValues, nullptr, nullptr) != ERROR_SUCCESS ||
      target.QueryInfo(&targetKeys, &targetValues, nullptr, nullptr) != ERROR_SUCCESS ||
      sourceKeys != targetKeys || sourceValues != targetValues) {
    return false;
  }
  CString name;
  DWORD sourceType = 0;
  std::vector<BYTE> data;
  for (DWORD i = 0;; ++i) {
    const LONG r = source.EnumValue(i, &name, &sourceType, &data);
    if (r == ERROR_NO_MORE_ITEMS) break;
    if (r != ERROR_SUCCESS) return false;
    DWORD type = 0;
    DWORD length = 0;
    if (target.QueryValue(name, &type, nullptr, &length) != ERROR_SUCCESS || type != sourceType ||
        length != data.size()) {
      return false;
    }
    // The spare byte keeps the buffer pointer non-null for a value of length 0, since a null
    // buffer is how the call above asks for the size alone. The length passed on is still the
    // exact size, without the spare.
    std::vector<BYTE> copy(length + 1);
    if (target.QueryValue(name, &type, copy.data(), &length) != ERROR_SUCCESS || length != data.size() ||
        std::memcmp(copy.data(), data.data(), length) != 0) {
      return false;
    }
  }
  for (DWORD i = 0;; ++i) {
    const LONG r = source.EnumSubkey(i, &name);
    if (r == ERROR_NO_MORE_ITEMS) break;
    if (r != ERROR_SUCCESS) return false;
    CRegistryKey from;
    CRegistryKey to;
    if (from.Open(source.GetHandle(), name, KEY_READ) != ERROR_SUCCESS ||
        to.Open(target.GetHandle(), name, KEY_READ) != ERROR_SUCCESS || !SameTree(from, to)) {
      return false;
    }
  }
  return true;
}

// Registry paths compare without regard to case, like the registry itself.
bool IsBelow(const char* path, const char* top) {
  const std::size_t n = std::strlen(top);
  // The length test comes first so that path[n] lies inside the string. With top "Views\A", n is
  // 7: "Views\A\B" has the separator at index 7 and is below, "Views\AB" has a B there and is not.
  // A path equal to top is not below it.
  return std::strlen(path) > n && path[n] == '\\' && _strnicmp(path, top, n) == 0;
}

}  // namespace

void SetRegistryMoveGate(RegistryMoveGate gate) { g_gate = gate; }

int MoveRegistryKey(HKEY root, const char* source, const char* target, BOOL deleteSource) {
  CRegistryKey from;
  if (from.Open(root, source, KEY_ALL_ACCESS) != ERROR_SUCCESS) return kMoveKeyOpenFailed;

  if (target == nullptr) {
    // A failure among the subkeys is kept in ok but does not stop the attempt on the key itself,
    // so kMoveKeyPartial can come back although part of the tree is gone.
    bool ok = from.DeleteSubkeys() == ERROR_SUCCESS;
    from.Close();
    if (deleteSource && CRegistryKey::DeleteKey(root, source) != ERROR_SUCCESS) ok = false;
    return ok ? kMoveKeyDone : kMoveKeyPartial;
  }

  // A copy into its own subtree would copy itself without end.
  if (IsBelow(target, source)) return kMoveKeyOpenFailed;
  if (!Allowed(RegistryMoveStep::CreateKey, target)) return kMoveKeyOpenFailed;
  CRegistryKey to;
  DWORD disposition = 0;
  if (to.Create(root, target, KEY_ALL_ACCESS, &disposition) != ERROR_SUCCESS) return kMoveKeyOpenFailed;
  // This return must stay ahead of the cleanup below, which may delete target only because this
  // call created it. A target equal to source also ends here, as its key already exists.
  if (disposition != REG_CREATED_NEW_KEY) return kMoveKeyTargetExists;

  const bool copied = CopyTree(from, to) && SameTree(from, to);
  to.Close();
  from.Close();
  if (!copied) {
    CRegistryKey::DeleteTree(root, target);
    return kMoveKeyPartial;
  }
  // Here kMoveKeyPartial means that the checked copy stays at target and some of the source may
  // remain, while after a failed copy the source is whole.
  if (deleteSource && CRegistryKey::DeleteTree(root, source) != ERROR_SUCCESS) return kMoveKeyPartial;
  return kMoveKeyDone;
}
