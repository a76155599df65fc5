// Reading a COM number out of a serial-port device-map value.
#include "SystemPorts.h"

namespace {

// Keeps the result at 999 or less, so the int cannot overflow: "COM1234" gives 123.
constexpr int kMaxNumberChars = 3;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

int SerialCommPortNumber(const char* data, int length) {
  if (!data || length <= 0) return -1;
  int end = 0;
  while (end < length && data[end] != '\0') ++end;
  bool hasCom = false;
  for (int i = 0; i + 3 <= end && !hasCom; ++i)
    hasCom = data[i] == 'C' && data[i + 1] == 'O' && data[i + 2] == 'M';
  if (!hasCom) return -1;
  // The search starts at the beginning of the text, not after "COM", so an earlier digit wins:
  // "2COM5" gives 2.
  int first = 0;
  while (first < end && !IsDigit(data[first])) ++first;
  if (first == end) return -1;
  int number = 0;
  for (int i = first; i < end && i < first + kMaxNumberChars && IsDigit(data[i]); ++i) number = number * 10 + (data[i] - '0');
  return number;
}
