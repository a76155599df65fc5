// Resource identifiers of the virtual COM ports: the port status window, the add, advanced and
// delete port dialogs, and the texts of saving a port log.
#pragma once

// Port status window; it hosts the virtual serial port control.
#define IDD_VIRTUALPORT 104
#define IDC_PORT_STATUS_LABEL 1169
#define IDC_PORT_STATUS 1170
#define IDC_PORT_RX_LABEL 1171
#define IDC_PORT_RX 1172
#define IDC_PORT_TX_LABEL 1173
#define IDC_PORT_TX 1174
#define IDC_PORT_TCP_LABEL 1175
#define IDC_PORT_TCP 1176
#define IDC_PORT_RFC2217 1168
#define IDC_PORT_STRICT 1189
#define IDC_PORT_LOG 1191
#define IDC_PORT_LOG_GROUP 1194
#define IDC_PORT_LOGGING 1190
#define IDC_PORT_CLEAR 1192
#define IDC_PORT_SAVE 1193
#define IDC_PORT_CONTROL 1200
#define IDC_PORT_HELP 1180

// Add (or delete) the virtual port of a server serial port.
#define IDD_ADDVIRTUALPORT 106
#define IDC_ADD_IP_LABEL 1162
#define IDC_ADD_IP 1163
#define IDC_ADD_SERVERPORT_LABEL 1164
#define IDC_ADD_SERVERPORT 1165
#define IDC_ADD_NAME_LABEL 1166
#define IDC_ADD_PORTLIST 1167
#define IDC_ADD_AUTOSTART 1178
#define IDC_ADD_HELP 1124
#define IDC_ADD_ADVANCED 1198

// Advanced options of a port.
#define IDD_PORTADVANCED 190
#define IDC_ADV_RFC2217 1168
#define IDC_ADV_STRICT 1188
#define IDC_ADV_HELP 1197

// Delete a virtual port by its number.
#define IDD_DELETEVIRTUALPORT 112
#define IDC_DEL_LABEL 1185
#define IDC_DEL_PORTLIST 1184
#define IDC_DEL_HELP 1187

// Saving a port's log.
#define IDS_SAVE_PORT_LOG 61215
#define IDS_PORT_LOG_EXISTS 61216
#define IDS_PORT_LOG_OPEN_FAILED 61217
