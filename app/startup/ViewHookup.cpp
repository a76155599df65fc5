// The view manager's start-up steps, waiting for the view manager itself.
#include "ViewHookup.h"

int LoadViewTree() { return 0; }

void AttachViewManager(CMainFrame*, CVirtualPortTable*) {}
