// Resource identifiers of the device access layer: the Please Wait dialog and its string texts.
#pragma once

// The "Please Wait" dialog and its status text control.
#define IDD_PLEASEWAIT 5006
#define IDC_WAIT_TEXT 5007

// Messages of the network probe and of the device search.
#define IDS_ERR_DISCOVERY_SEND 5005
#define IDS_ERR_WINSOCK_INIT 5006
#define IDS_ERR_WINSOCK_SOCKETS 5007
#define IDS_ERR_WINSOCK_VERSION 5010
#define IDS_WAIT_DEFAULT 5012
#define IDS_ERR_CREATE_SOCKET 5013
#define IDS_ERR_BIND_SOCKET 5014
#define IDS_ERR_BROADCAST_SOCKET 5015
#define IDS_ERR_ASYNC_SOCKET 5016

// Operating-system description pieces of the network probe.
#define IDS_OS_NT4 6113
#define IDS_OS_NT2000 6114
#define IDS_OS_WORKSTATION 6115
#define IDS_OS_SERVER 6116
#define IDS_OS_WIN32S 6117
#define IDS_OS_WIN95 6118
#define IDS_OS_WIN98 6119
#define IDS_OS_VERSION 6120

// The program title of error boxes and the error log's file name.
#define IDS_PROGRAM_TITLE 8010
#define IDS_LOG_FILE 8011
