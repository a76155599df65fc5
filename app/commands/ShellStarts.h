// What the commands hand the shell: the support mail's address, a server's web page, a second
// program's parameters, and whether the shell's result is a success. Platform-free.
#pragma once

#include <string>

// Percent-encodes every byte that is not unreserved in a URL (letters, digits, "-._~").
std::string PercentEncode(const char* text);
// "mailto:" + address + "?subject=" + encoded program name + "%20Support&body=%0D%0A".
std::string BuildSupportMailUrl(const char* supportEmail, const char* programName);
// "http://" + the address.
std::string BuildHttpUrl(const char* ipAddress);
// The parameters of a second program for a view: "/new /v" and the name in double quotes, so a
// name with blanks stays one word.
std::string BuildNewWindowParameters(const char* viewName);
// The shell's result of an open: above 32 is success.
bool ShellOpenSucceeded(long long result);
