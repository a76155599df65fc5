// String ids of the SNMP request layer: the status text shown while a request is out.
// Plain defines, because the resource compiler reads this header too.
#pragma once

#define IDS_READING_SERVER_INFO 6107
