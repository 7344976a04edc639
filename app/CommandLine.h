// Command-line helpers: file tests and number reading for the options.
#pragma once

#include "build/BuildSettings.h"
#include "platform/FileName.h"

#include <string_view>

// The name unchanged when the file opens for reading, else the empty name.
CFileName ExistingFile(const CFileName& name);

// A number argument of /P, /S or a reference line, kept modulo the width
// of the deliverable's ordinals.
settings::Ordinal ReadOrdinalNumber(std::string_view text);
settings::Padding ReadPaddingNumber(std::string_view text);
