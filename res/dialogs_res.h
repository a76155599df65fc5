// Resource identifiers of the small dialogs: start-up options, network information, search and
// specify a device, and their texts.
#pragma once

// Start-up options.
#define IDD_STARTUP_OPTIONS 114
#define IDC_OPT_START_WITH_WINDOWS 1195
#define IDC_OPT_START_MINIMIZED 1196

// Network information: the value texts.
#define IDD_NETWORK_INFO 175
#define IDC_NI_WINSOCK 1106
#define IDC_NI_HOST_NAME 1020
#define IDC_NI_HOST_ADDRESS 1021
#define IDC_NI_IPX_SUBNET 1022
#define IDC_NI_HARDWARE_ADDRESS 1023
#define IDC_NI_VINES 1024
#define IDC_NI_NOVELL 1025
#define IDC_NI_SYSTEM 1026
#define IDC_NI_IP 1027
#define IDC_NI_IPX 1028

// Search.
#define IDD_SEARCH 115
#define IDC_SEARCH_ADDRESS 1031

// Specify a Device: the kinds' radio buttons in the order of the kinds, labels, value, buttons.
#define IDD_SPECIFY_DEVICE 3708
#define IDC_SPEC_ADDRESS 3750
#define IDC_SPEC_BROADCAST 3751
#define IDC_SPEC_SUBNET 3752
#define IDC_SPEC_MULTICAST 3753
#define IDC_SPEC_FILE 3755
#define IDC_SPEC_ADDRESS_LABEL 3756
#define IDC_SPEC_TTL_LABEL 3757
#define IDC_SPEC_FILE_LABEL 3758
#define IDC_SPEC_VALUE 3737
#define IDC_SPEC_BROWSE 3808
#define IDC_SPEC_HELP 3809

// Texts.
#define IDS_ERR_INVALID_ADDRESS 5003
#define IDS_SERVER_NOT_FOUND 5028
#define IDS_SEARCH_NOT_SUPPORTED 5048
#define IDS_SELECT_ADDRESS_FILE 5518
#define IDS_YES 6170
#define IDS_NO 6171
#define IDS_ADDRESS_FILE_NAME 8015

// Help topics of the dialogs.
#define HELP_TOPIC_SEARCH 34
#define HELP_TOPIC_SPECIFY_DEVICE 2
