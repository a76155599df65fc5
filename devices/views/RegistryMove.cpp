// Key tree copy, check and delete behind MoveRegistryKey.
#include "RegistryMove.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

RegistryMoveGate g_gate = nullptr;

// Registry key names are at most 255 characters; room for multi-byte ANSI text.
constexpr DWORD kKeyNameBuffer = 1024;
// Buffers of a value enumeration grow this often before the value counts as unreadable.
constexpr int kValueBufferTries = 4;

bool Allowed(RegistryMoveStep step, const char* name) {
  return g_gate == nullptr || g_gate(step, name);
}

// Owns one open key handle.
class OpenKey {
 public:
  OpenKey() = default;
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;
  ~OpenKey() { Close(); }
  HKEY* Out() { return &m_key; }
  HKEY Get() const { return m_key; }
  void Close() {
    if (m_key != nullptr) RegCloseKey(m_key);
    m_key = nullptr;
  }

 private:
  HKEY m_key = nullptr;
};

// One value read by index: its name, type and data.
struct ValueItem {
  std::string name;
  DWORD type = 0;
  std::vector<BYTE> data;
};

enum class EnumResult { Got, End, Failed };

EnumResult EnumValue(HKEY key, DWORD index, ValueItem* item) {
  DWORD maxName = 0;
  DWORD maxData = 0;
  if (RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                       &maxName, &maxData, nullptr, nullptr) != ERROR_SUCCESS) {
    return EnumResult::Failed;
  }
  std::vector<char> name(maxName * 2 + 2);
  item->data.resize(maxData + 1);
  for (int attempt = 0; attempt < kValueBufferTries; ++attempt) {
    DWORD nameLength = static_cast<DWORD>(name.size());
    DWORD dataLength = static_cast<DWORD>(item->data.size());
    const LONG r = RegEnumValueA(key, index, name.data(), &nameLength, nullptr, &item->type,
                                 item->data.data(), &dataLength);
    if (r == ERROR_NO_MORE_ITEMS) return EnumResult::End;
    if (r == ERROR_SUCCESS) {
      item->name.assign(name.data(), nameLength);
      item->data.resize(dataLength);
      return EnumResult::Got;
    }
    if (r != ERROR_MORE_DATA) return EnumResult::Failed;
    name.resize(name.size() * 4);
    item->data.resize(item->data.size() * 4 + 256);
  }
  return EnumResult::Failed;
}

EnumResult EnumSubkey(HKEY key, DWORD index, std::string* name) {
  char buffer[kKeyNameBuffer];
  DWORD length = kKeyNameBuffer;
  const LONG r = RegEnumKeyExA(key, index, buffer, &length, nullptr, nullptr, nullptr, nullptr);
  if (r == ERROR_NO_MORE_ITEMS) return EnumResult::End;
  if (r != ERROR_SUCCESS) return EnumResult::Failed;
  name->assign(buffer, length);
  return EnumResult::Got;
}

// Copies every value and subkey of source into target, which is new and empty; stops at the
// first failure, because a failed copy is thrown away whole.
bool CopyTree(HKEY source, HKEY target) {
  ValueItem value;
  for (DWORD i = 0;; ++i) {
    const EnumResult r = EnumValue(source, i, &value);
    if (r == EnumResult::End) break;
    if (r == EnumResult::Failed) return false;
    if (!Allowed(RegistryMoveStep::WriteValue, value.name.c_str())) return false;
    if (RegSetValueExA(target, value.name.c_str(), 0, value.type, value.data.data(),
                       static_cast<DWORD>(value.data.size())) != ERROR_SUCCESS) {
      return false;
    }
  }
  std::string name;
  for (DWORD i = 0;; ++i) {
    const EnumResult r = EnumSubkey(source, i, &name);
    if (r == EnumResult::End) break;
    if (r == EnumResult::Failed) return false;
    OpenKey from;
    if (RegOpenKeyExA(source, name.c_str(), 0, KEY_READ, from.Out()) != ERROR_SUCCESS) return false;
    if (!Allowed(RegistryMoveStep::CreateKey, name.c_str())) return false;
    OpenKey to;
    DWORD disposition = 0;
    if (RegCreateKeyExA(target, name.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                        nullptr, to.Out(), &disposition) != ERROR_SUCCESS) {
      return false;
    }
    // Something already there is not ours to merge into.
    if (disposition != REG_CREATED_NEW_KEY) return false;
    if (!CopyTree(from.Get(), to.Get())) return false;
  }
  return true;
}

bool CountsOf(HKEY key, DWORD* subkeys, DWORD* values) {
  return RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, subkeys, nullptr, nullptr, values,
                          nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

// True when target holds exactly what source holds: the check made before a source is deleted.
bool SameTree(HKEY source, HKEY target) {
  DWORD sourceKeys = 0, sourceValues = 0, targetKeys = 0, targetValues = 0;
  if (!CountsOf(source, &sourceKeys, &sourceValues) || !CountsOf(target, &targetKeys, &targetValues) ||
      sourceKeys != targetKeys || sourceValues != targetValues) {
    return false;
  }
  ValueItem value;
  for (DWORD i = 0;; ++i) {
    const EnumResult r = EnumValue(source, i, &value);
    if (r == EnumResult::End) break;
    if (r == EnumResult::Failed) return false;
    DWORD type = 0;
    DWORD length = 0;
    if (RegQueryValueExA(target, value.name.c_str(), nullptr, &type, nullptr, &length) != ERROR_SUCCESS ||
        type != value.type || length != value.data.size()) {
      return false;
    }
    std::vector<BYTE> copy(length + 1);
    if (RegQueryValueExA(target, value.name.c_str(), nullptr, &type, copy.data(), &length) != ERROR_SUCCESS ||
        length != value.data.size() || std::memcmp(copy.data(), value.data.data(), length) != 0) {
      return false;
    }
  }
  std::string name;
  for (DWORD i = 0;; ++i) {
    const EnumResult r = EnumSubkey(source, i, &name);
    if (r == EnumResult::End) break;
    if (r == EnumResult::Failed) return false;
    OpenKey from;
    OpenKey to;
    if (RegOpenKeyExA(source, name.c_str(), 0, KEY_READ, from.Out()) != ERROR_SUCCESS ||
        RegOpenKeyExA(target, name.c_str(), 0, KEY_READ, to.Out()) != ERROR_SUCCESS ||
        !SameTree(from.Get(), to.Get())) {
      return false;
    }
  }
  return true;
}

bool DeleteTree(HKEY parent, const char* path);

// Deletes every subkey of key; a subkey that cannot go is stepped past.
bool DeleteSubkeys(HKEY key) {
  bool ok = true;
  std::string name;
  DWORD index = 0;
  for (;;) {
    const EnumResult r = EnumSubkey(key, index, &name);
    if (r == EnumResult::End) break;
    if (r == EnumResult::Failed || !DeleteTree(key, name.c_str())) {
      ok = false;
      ++index;  // a deleted subkey leaves its index to the next one
    }
  }
  return ok;
}

bool DeleteTree(HKEY parent, const char* path) {
  OpenKey key;
  if (RegOpenKeyExA(parent, path, 0, KEY_ALL_ACCESS, key.Out()) != ERROR_SUCCESS) return false;
  bool ok = DeleteSubkeys(key.Get());
  key.Close();
  if (RegDeleteKeyA(parent, path) != ERROR_SUCCESS) ok = false;
  return ok;
}

// Registry paths compare without regard to case, like the registry itself.
bool IsBelow(const char* path, const char* top) {
  const std::size_t n = std::strlen(top);
  return std::strlen(path) > n && path[n] == '\\' && _strnicmp(path, top, n) == 0;
}

}  // namespace

void SetRegistryMoveGate(RegistryMoveGate gate) { g_gate = gate; }

int MoveRegistryKey(HKEY root, const char* source, const char* target, BOOL deleteSource) {
  OpenKey from;
  if (RegOpenKeyExA(root, source, 0, KEY_ALL_ACCESS, from.Out()) != ERROR_SUCCESS) {
    return kMoveKeyOpenFailed;
  }

  if (target == nullptr) {
    bool ok = DeleteSubkeys(from.Get());
    from.Close();
    if (deleteSource && RegDeleteKeyA(root, source) != ERROR_SUCCESS) ok = false;
    return ok ? kMoveKeyDone : kMoveKeyPartial;
  }

  // A copy into its own subtree would copy itself without end.
  if (IsBelow(target, source)) return kMoveKeyOpenFailed;
  if (!Allowed(RegistryMoveStep::CreateKey, target)) return kMoveKeyOpenFailed;
  OpenKey to;
  DWORD disposition = 0;
  if (RegCreateKeyExA(root, target, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                      to.Out(), &disposition) != ERROR_SUCCESS) {
    return kMoveKeyOpenFailed;
  }
  if (disposition != REG_CREATED_NEW_KEY) return kMoveKeyTargetExists;

  const bool copied = CopyTree(from.Get(), to.Get()) && SameTree(from.Get(), to.Get());
  to.Close();
  from.Close();
  if (!copied) {
    DeleteTree(root, target);
    return kMoveKeyPartial;
  }
  if (deleteSource && !DeleteTree(root, source)) return kMoveKeyPartial;
  return kMoveKeyDone;
}
