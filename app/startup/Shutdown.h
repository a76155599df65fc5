// The end of the program's work, in the order that lets an open link close cleanly: the
// virtual ports while Windows Sockets still runs, the "Please Wait" window, then the network
// probe's clean-up (the SNMP library and Windows Sockets).
#pragma once

class CPleaseWaitDlg;
class CVirtualPortTable;

// Closes every port and deletes the table, deletes the wait window (each set to NULL), then
// cleans the network probe up when it was started (networkStarted is cleared).
void ShutDownPortsThenNetwork(CVirtualPortTable*& portTable, CPleaseWaitDlg*& waitWindow, int& networkStarted);
