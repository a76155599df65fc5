// Names, types and defaults of the program's registry settings and of its branding file.
// Platform-free: the values are read and written elsewhere through the framework's profile calls.
#pragma once

// Sections under HKEY_CURRENT_USER\Software\<company>\<application>.
constexpr char kSectionGeneral[] = "General";
constexpr char kSectionIcons[] = "General\\Icons";
// Followed by the band number 1 to 3.
constexpr char kSectionControlBarPrefix[] = "General\\ControlBars\\Bar";
constexpr char kSectionTimeouts[] = "Timeouts";
constexpr char kSectionError[] = "Error";
constexpr char kSectionOem[] = "OEM";
constexpr char kSectionViews[] = "Views";
constexpr char kSectionAccessIp[] = "Access\\IP";
constexpr char kSectionAccessNw[] = "Access\\NW";
// Followed by the port number 1 to 255.
constexpr char kSectionPortPrefix[] = "Ports\\COM";
constexpr int kControlBarCount = 3;

// Section "General".
constexpr char kValueRunIndex[] = "RunIndex";
constexpr int kDefaultRunIndex = 0;
constexpr int kMaxRunIndex = 11;
constexpr char kValueLocation[] = "Location";
constexpr char kValueLeft[] = "Left";
constexpr char kValueTop[] = "Top";
constexpr char kValueRight[] = "Right";
constexpr char kValueBottom[] = "Bottom";
// The default main window rectangle is this size, centred on the desktop.
constexpr int kDefaultWindowWidth = 620;
constexpr int kDefaultWindowHeight = 440;
constexpr char kValueSplitter[] = "Splitter";
constexpr int kDefaultSplitter = 150;
constexpr char kValueFlags[] = "Flags";
constexpr int kDefaultFlags = 0;
constexpr char kValueDoubleClick[] = "DoubleClick";
constexpr int kDefaultDoubleClick = 32774;
constexpr char kValueRefreshAlways[] = "RefreshAlways";
constexpr int kDefaultRefreshAlways = 0;
constexpr char kValueCurrentView[] = "CurrentView";
constexpr char kDefaultCurrentView[] = "All Print Servers";
constexpr char kValueLog[] = "Log";
constexpr int kDefaultLog = 0;

// Bits of "General" "Flags".
constexpr unsigned int kFlagTreeHidden = 0x1;
constexpr unsigned int kFlagListByPort = 0x2;
constexpr unsigned int kFlagMultiSelect = 0x4;
constexpr unsigned int kFlagStyleList = 0x10;
constexpr unsigned int kFlagStyleLargeIcons = 0x20;
constexpr unsigned int kFlagStyleDetails = 0x40;
constexpr unsigned int kFlagStartHidden = 0x100;
// The bits that the main frame rebuilds at every close; the others are kept as read.
constexpr unsigned int kFlagsRebuiltAtClose = 0xFF;

// Section "General\Icons"; the masks' defaults stand with the masks (StatusIconMasks.h).
constexpr char kValueWarningMask[] = "Warning";
constexpr char kValueErrorMask[] = "Error";
constexpr char kValueSetAppIcon[] = "SetAppIcon";
constexpr int kDefaultSetAppIcon = 0;

// Sections "General\ControlBars\Bar<n>".
constexpr char kValueBarId[] = "ID";
constexpr int kDefaultBarId = 0;
constexpr char kValueBarWidth[] = "Width";
constexpr int kDefaultBarWidth = 32767;
constexpr char kValueBarStyle[] = "Style";
constexpr int kDefaultBarStyle = 0;

// Section "Timeouts".
constexpr char kValueGetTimeout[] = "GetTimeout";
constexpr int kDefaultGetTimeout = 500;  // 1/100 s
constexpr char kValueSetTimeout[] = "SetTimeout";
constexpr int kDefaultSetTimeout = 500;  // 1/100 s
constexpr char kValueResetTimeout[] = "ResetTimeout";
constexpr int kDefaultResetTimeout = 40;  // s
constexpr char kValueSnmpRetry[] = "SnmpRetry";
constexpr int kDefaultSnmpRetry = 3;
constexpr char kValueBroadcast[] = "Broadcast";
constexpr int kDefaultBroadcast = 3000;  // ms
constexpr char kValueMaxBroadcast[] = "MaxBroadcast";
constexpr int kDefaultMaxBroadcast = 10;

// Section "Error".
constexpr char kValueErrorExist[] = "ErrorExist";
constexpr int kDefaultErrorExist = 0;

// Section "OEM": value name = model prefix, data = enterprise OID prefix.
constexpr int kOemModelSize = 5;      // 4 characters and the terminator
constexpr int kOemOidPrefixSize = 50;  // 49 characters and the terminator

// Branding file in the program directory, section "General"; the key names are spelled so.
constexpr char kBrandingFileName[] = "Mirodel.ini";
constexpr char kBrandingSection[] = "General";
constexpr char kBrandingProgramName[] = "PorgramName";
constexpr char kBrandingCompanyName[] = "CompanyName";
constexpr char kBrandingSupportEmail[] = "SupportEmail";
constexpr char kBrandingCompanyHttp[] = "CompanyHttp";
constexpr char kBrandingCompanyAvi[] = "CompanyAvi";
constexpr char kBrandingCompanyBmp[] = "CompanyBmp";
constexpr char kBrandingCompanyReg[] = "CompanyReg";
constexpr int kBrandingValueSize = 256;  // a value keeps at most 255 characters
