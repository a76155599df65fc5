// The platform-free part of the framework in one include: types, CObject, CString, arrays,
// the command-line reader.
#pragma once

#include "AfxTypes.h"
#include "Arrays.h"
#include "CString.h"
#include "CommandLineInfo.h"
#include "Object.h"
