// String ids of the device records and the column catalogue: column names, status levels, port states.
// Plain defines, because the resource compiler reads this header too.
#pragma once

// Column names of the device list, by column.
#define IDS_COLUMN_SYSTEM_NAME 6010
#define IDS_COLUMN_IP_ADDRESS 6011
#define IDS_COLUMN_HW_ADDRESS 6012
#define IDS_COLUMN_SERIAL_NUMBER 6013
#define IDS_COLUMN_SUBNET_MASK 6014
#define IDS_COLUMN_GATEWAY 6015
#define IDS_COLUMN_PRODUCT_TYPE 6016
#define IDS_COLUMN_PRODUCT_NUMBER 6017
#define IDS_COLUMN_DATECODE 6018
#define IDS_COLUMN_STATUS 6019
#define IDS_COLUMN_PORT_NAME 6020
#define IDS_COLUMN_PORT_STATUS 6021
#define IDS_COLUMN_PRINTER_ID 6022
#define IDS_COLUMN_VIRTUAL_PORT 6023
#define IDS_COLUMN_NETWORK_NUMBER 6025
#define IDS_COLUMN_FILE_SERVER 6026
#define IDS_COLUMN_MODE 6027
#define IDS_COLUMN_SERIAL_PORT 6028
#define IDS_COLUMN_NW_NAME 6029
#define IDS_COLUMN_PORT_NUMBER 6030
#define IDS_COLUMN_SSID 6031
#define IDS_COLUMN_WIRELESS_MODE 6033
#define IDS_COLUMN_CURRENT_SSID 6034
#define IDS_COLUMN_SECURITY 6035
#define IDS_COLUMN_SIGNAL_PERCENT 6036
#define IDS_COLUMN_SIGNAL_DESCRIPTION 6037
#define IDS_COLUMN_DATA_RATE 6038
#define IDS_COLUMN_LOCATION 6039
#define IDS_COLUMN_FIRMWARE 61211

// Status level texts of a server or port.
#define IDS_LEVEL_ERROR 6165
#define IDS_LEVEL_GOOD 6166
#define IDS_LEVEL_WARNING 6167
#define IDS_LEVEL_FW_UPDATE 6168

// Port state and condition texts of a discovery reply.
#define IDS_PORT_OFF_LINE 4216
#define IDS_PORT_ON_LINE 4217
#define IDS_PORT_NO_PRINTER 4219
#define IDS_PORT_PRINTER_ERROR 4220
#define IDS_PORT_TONER_LOW 4289
#define IDS_PORT_PAPER_OUT 4290
#define IDS_PORT_PAPER_JAM 4291
#define IDS_PORT_DOOR_OPEN 4292

// Error code (and its text) of a reply whose type this program does not know.
#define IDS_ERROR_BAD_FORMAT 9042
