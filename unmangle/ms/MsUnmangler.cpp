#include "unmangle/ms/MsUnmangler.h"

std::string UnmangleMicrosoftName(std::string_view) { return {}; }
