// Command-line helpers: file tests for the options (their numbers are read
// by exports/OrdinalNumbering.h).
#pragma once

#include "platform/FileName.h"
#include "settings/BuildSettings.h"

#include <string_view>

// The name unchanged when the file opens for reading, else the empty name.
CFileName ExistingFile(const CFileName& name);
