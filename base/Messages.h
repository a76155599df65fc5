// The private window and thread messages through which the program's windows and threads talk.
// Platform-free: the values are plain numbers, so code without <windows.h> can name them too.
#pragma once

// Bases of the two private message ranges (the Win32 values of WM_USER and WM_APP).
constexpr unsigned int kMessageBaseUser = 0x0400;
constexpr unsigned int kMessageBaseApp = 0x8000;

// Posted by a virtual port's socket reader to its status window: wParam bytes received (> 0),
// or -90 after a receive error.
constexpr unsigned int WM_LINKDATA = kMessageBaseUser + 1;
// Thread message to a virtual port's thread: remove the port.
constexpr unsigned int WM_REMOVEPORT = kMessageBaseUser + 2;
// From the shell's notification-area icon: wParam icon id, lParam mouse message.
constexpr unsigned int WM_TRAYNOTIFY = kMessageBaseUser + 10;
// Asynchronous-select notification of a discovery socket: wParam socket, lParam event/error.
constexpr unsigned int WM_SOCKETNOTIFY = kMessageBaseUser + 77;
// Notification of the SNMP library to a session's window: wParam socket or 0.
constexpr unsigned int WM_SNMPNOTIFY = kMessageBaseUser + 0x601;

// Sent to the main frame: wParam worst status level of the listed servers.
constexpr unsigned int WM_APP_STATUSLEVEL = kMessageBaseApp + 2;
// Sent to the main frame when the view manager selected a view.
constexpr unsigned int WM_APP_VIEWSELECTED = kMessageBaseApp + 10;
// Sent to the main frame when the device list view gets the focus.
constexpr unsigned int WM_APP_SELECTVIEWITEM = kMessageBaseApp + 11;
// Sent to the main frame when a splitter drag brings the hidden tree pane back (wParam 1).
constexpr unsigned int WM_APP_TREESHOWN = kMessageBaseApp + 12;
// Posted to the main frame: the view tree changed; wParam the view node to select, or 0.
constexpr unsigned int WM_APP_VIEWSCHANGED = kMessageBaseApp + 13;
// Posted by the device list view to itself after a column header drag; wParam header item.
constexpr unsigned int WM_APP_COLUMNSMOVED = kMessageBaseApp + 14;
// Posted by a search thread: wParam a new device record on the heap, owned by the receiver.
constexpr unsigned int WM_APP_DEVICEFOUND = kMessageBaseApp + 15;
// Posted or sent to the main frame: wParam the string id of a status-bar text.
constexpr unsigned int WM_APP_STATUSTEXT = kMessageBaseApp + 16;
// Sent to the main frame when a list build starts.
constexpr unsigned int WM_APP_BUILDSTARTED = kMessageBaseApp + 17;
// Posted by the search thread at its end.
constexpr unsigned int WM_APP_BUILDDONE = kMessageBaseApp + 18;
// Sent by the running-instance query of start-up; the result identifies the program.
constexpr unsigned int WM_APP_IDENTIFY = kMessageBaseApp + 19;
// The main frame's answer to WM_APP_IDENTIFY, by which a second start knows the running one.
constexpr unsigned int kInstanceIdentity = 0x4B455331;
// The main frame's window class, of its own name: a second start asks only windows of it, as
// WM_APP_IDENTIFY means nothing (or something else) to other programs' windows.
constexpr char kMainFrameClassName[] = "KestruneMainFrame";
// Posted to the main frame when a port column was added outside the new-view wizard.
constexpr unsigned int WM_APP_SHOWBYPORT = kMessageBaseApp + 21;
// Posted by a single-address query: wParam a new device record on the heap, owned by the receiver.
constexpr unsigned int WM_APP_DEVICEADDED = kMessageBaseApp + 22;
// Sent to a virtual port's status window by ShowStatus, so that the port's thread shows it.
constexpr unsigned int WM_APP_SHOWPORTSTATUS = kMessageBaseApp + 0x200;

// Timer of the main frame that drives the automatic refresh of the current view.
constexpr unsigned int kRefreshTimerId = 26;
constexpr unsigned int kRefreshTimerPeriodMs = 10000;
// Timer period of a virtual port's status window.
constexpr unsigned int kPortStatusTimerPeriodMs = 500;
