// The main program's one application object, which the framework's entry point runs.
#include "Orvex32App.h"

COrvex32App theApp;
