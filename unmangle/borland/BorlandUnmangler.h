// Decoder for names of the Borland C++ mangling scheme (names beginning "@").
#pragma once

#include <string>
#include <string_view>

// Name kinds, the result of DecodeBorlandName.
enum BorlandNameKind {
    NotDecoded = 0,
    FunctionName = 1,
    ConstructorName = 2,
    DestructorName = 3,
    OperatorName = 4,
    ConversionName = 5,
    PlainName = 6,
    ThunkName = 7,
};

// Flags of DecodeBorlandName.
enum BorlandDecodeFlags {
    WithSignature = 1,
    WithoutScope = 2,
};

// Decodes `name` (NUL-ended, may be modified, may be null) into `buffer` of
// `size` characters (may be null: then only the kind is worked out).
int DecodeBorlandName(char* name, char* buffer, unsigned size, int flags);

// The export entry's view: the readable text, or the empty text for kind 0.
std::string UnmangleBorlandName(std::string_view name);
