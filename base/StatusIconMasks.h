// The two status masks that turn a status word into an error level, process-wide.
// The settings code fills them at start-up (registry "General\Icons" "Warning" and "Error");
// until then, and in the platform-free tests, the defaults hold. Read-only afterwards.
#pragma once

// Status bits of a server (and of each port) that this program sets itself.
constexpr unsigned int kStatusDownloadMode = 0x10000;   // firmware download mode
constexpr unsigned int kStatusNoResponse = 0x20000;     // no reply has been decoded
constexpr unsigned int kStatusFirmwareError = 0x1000;   // firmware or self-test error

constexpr unsigned int kDefaultStatusWarningMask = 0x23E1;
constexpr unsigned int kDefaultStatusErrorMask = 0x30000;

struct StatusIconMasks {
  unsigned int warning = kDefaultStatusWarningMask;
  unsigned int error = kDefaultStatusErrorMask;
};

// Error levels of a record, a port, or a list.
enum DeviceErrorLevel {
  LEVEL_GOOD = 1,
  LEVEL_WARNING = 2,
  LEVEL_ERROR = 3,
  LEVEL_FW_UPDATE = 4,
};

void SetStatusIconMasks(const StatusIconMasks& masks);
StatusIconMasks GetStatusIconMasks();

// The level of a status word: download mode first, then the Error mask, then the Warning mask.
int ErrorLevelOfBits(unsigned int bits, const StatusIconMasks& masks);
