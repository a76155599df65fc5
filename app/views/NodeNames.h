// The rules for the name of a new folder or view, finding a view by its exact name, and taking
// back a node the registry refused.
#pragma once

#include <string>

#include "Afx.h"

class CViewManager;
class CViewNode;

enum NodeNameVerdict {
  kNodeNameOk = 0,
  kNodeNameEmpty,         // 5507
  kNodeNameBackslash,     // 5509
  kNodeNameTaken,         // 5505
};

// Empty and backslash first; then taken: a node of the whole tree has exactly this name, or a
// child of parent has it in other capitals (registry keys ignore case, so the two would share
// one key). except is left out of both (a node being moved).
NodeNameVerdict CheckNodeName(CViewManager* manager, CViewNode* parent, const CString& name,
                              const CViewNode* except = nullptr);

// A child of parent other than except whose name equals name without regard to case.
CViewNode* FindChildNoCase(const CViewNode* parent, const CString& name, const CViewNode* except = nullptr);

// Makes a node under parent and writes its "Type" and "Icons"; when the registry refuses them
// the node is taken out again (and what was written removed) and NULL returned.
CViewNode* CreateSavedNode(const CString& name, UINT type, DWORD icons, CViewNode* parent);

// The index of the item whose text equals name exactly (case counting), -1 when none: names of
// views compare exactly, where a list control's own search takes a prefix without regard to case.
inline int FindExactName(const std::string* items, int count, const std::string& name) {
  for (int i = 0; i < count; ++i)
    if (items[i] == name) return i;
  return -1;
}
