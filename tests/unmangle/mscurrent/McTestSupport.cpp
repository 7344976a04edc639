/*
 * Runs the decoder on an unterminated heap copy.
 */
#include "McTestSupport.h"

#include "unmangle/mscurrent/MsCurrentUnmangler.h"

#include <cstring>
#include <memory>

std::string DecodeExactly(std::string_view name) {
    const auto copy = std::make_unique_for_overwrite<char[]>(name.size());
    // An empty view may hold null, which memcpy forbids even for zero bytes.
    if (!name.empty())
        std::memcpy(copy.get(), name.data(), name.size());
    return UnmangleMicrosoftCurrentName(std::string_view(copy.get(), name.size()));
}
