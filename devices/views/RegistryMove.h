// Moves or deletes a whole registry key tree without ever losing what the source held.
#pragma once

#include <windows.h>

// Result codes of MoveRegistryKey (and of moving a view node).
constexpr int kMoveKeyDone = 0;
constexpr int kMoveKeyOpenFailed = 3;       // a key failed to open or to be created
constexpr int kMoveKeyPartial = 299;        // some values or subkeys could not be moved or deleted
constexpr int kMoveKeyTargetExists = 5010;  // the target key exists already; nothing was touched

// Moves the key tree at source (a path under root) to target; without a target the tree is
// deleted. A move copies the whole tree first and checks the copy; only then, with
// deleteSource, is the source deleted. When the copy fails half way the partial copy is removed
// and the source stays whole (kMoveKeyPartial). With a target and without deleteSource the
// tree is copied and the source kept. Without a target and without deleteSource the source's
// subkeys are deleted and the key itself, with its values, kept. A target inside the source
// cannot be made (kMoveKeyOpenFailed).
int MoveRegistryKey(HKEY root, const char* source, const char* target, BOOL deleteSource);

// Test seam: a gate asked before each key creation and value write of a copy; when it answers
// false that step fails as if the registry had refused it. Null lets every step through.
enum class RegistryMoveStep { CreateKey, WriteValue };
using RegistryMoveGate = bool (*)(RegistryMoveStep step, const char* name);
void SetRegistryMoveGate(RegistryMoveGate gate);
