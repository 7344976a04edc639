#include "unmangle/ms/MsUnmangler.h"

#include "unmangle/ms/MsDecoder.h"

std::string UnmangleMicrosoftName(std::string_view name) {
    // Names are NUL-ended: whatever follows a NUL is not part of the name.
    name = name.substr(0, name.find('\0'));
    if (name.empty() || name.front() != '?')
        return {};
    ms::CMsDecoder decoder(name);
    return decoder.Decode();
}
