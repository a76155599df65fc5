// The process-wide status masks and the level rule that uses them.
#include "StatusIconMasks.h"

#include <atomic>

namespace {
// Written once at start-up, read by the search threads while they decode replies.
std::atomic<unsigned int> g_warning{kDefaultStatusWarningMask};
std::atomic<unsigned int> g_error{kDefaultStatusErrorMask};
}  // namespace

void SetStatusIconMasks(const StatusIconMasks& masks) {
  g_warning.store(masks.warning);
  g_error.store(masks.error);
}

StatusIconMasks GetStatusIconMasks() {
  StatusIconMasks masks;
  masks.warning = g_warning.load();
  masks.error = g_error.load();
  return masks;
}

int ErrorLevelOfBits(unsigned int bits, const StatusIconMasks& masks) {
  if (bits & kStatusDownloadMode) return LEVEL_FW_UPDATE;
  if (bits & masks.error) return LEVEL_ERROR;
  if (bits & masks.warning) return LEVEL_WARNING;
  return LEVEL_GOOD;
}
