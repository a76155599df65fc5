// The application object of the view registry tests: its own company and application key.
#pragma once

#include <string>

// HKEY_CURRENT_USER\Software\<company>\<application> of the test application.
extern const std::string kViewTestAppKey;
