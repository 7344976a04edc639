#include "unmangle/borland/BorlandUnmangler.h"

int DecodeBorlandName(char*, char* buffer, unsigned size, int) {
    if (buffer != nullptr && size > 0)
        buffer[0] = '\0';
    return NotDecoded;
}

std::string UnmangleBorlandName(std::string_view) { return {}; }
