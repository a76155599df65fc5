// The rules for the name of a new folder or view, and taking back a node the registry refused.
#pragma once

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
