// Reading a COM number out of a serial-port device-map value. Platform-free.
#pragma once

// The number that a device-map value's data names: when the text contains "COM" (case counts,
// anywhere), up to three characters from its first decimal digit, read as a decimal number
// (leading digits count). -1 when the text has no "COM" or no digit. The caller takes 1 to 255.
// data need not be terminated: at most length bytes are read, and a NUL ends the text earlier.
int SerialCommPortNumber(const char* data, int length);
