#pragma once
// The front of the configuration library RmConfig.so. The server cannot start
// without it: a missing library or entry shows the "Error report" text and
// ends the process with exit code 1.
#include "IConfig.h"

// Loads the library and binds "CreateConfig" and "FreeConfig", unless loaded.
void LoadConfigLib();
// A new reader, never freed; loads the library on the first call.
IConfig* CreateConfig();
