// Resource ids of the framework tests' own dialog and strings.
#define IDD_FW_TEST 300
#define IDC_FW_NAME 301
#define IDC_FW_COUNT 302
#define IDC_FW_CHECK 303
#define IDC_FW_RADIO1 304
#define IDC_FW_RADIO2 305
#define IDC_FW_RADIO3 306
#define IDC_FW_COMBO 307
#define IDS_FW_HELLO 310
#define IDS_FW_FORMAT 311
