/*
 * Decodes the fields of one library member header without keeping state between calls. The library
 * walk tests the end marker first, then uses the size and the name to decide whether to read the
 * member, and steps on by the padded size.
 */
#include "objfile/ArchiveHeader.h"

#include "objfile/Endian.h"

#include <string_view>

bool HasHeaderEnd(ArchiveHeader header) {
    return BytesEqual(header.subspan<58, 2>(), "`\n");
}

std::uint64_t GetMemberSize(ArchiveHeader header) {
    const auto field = header.subspan<48, 10>();
    auto at = field.begin();
    while (at != field.end() && *at == ' ')
        ++at;
    // Ten digits at most: no overflow.
    std::uint64_t size = 0;
    for (; at != field.end() && *at >= '0' && *at <= '9'; ++at)
        size = size * 10 + static_cast<std::uint64_t>(*at - '0');
    return size;
}

std::uint64_t GetPaddedSize(std::uint64_t size) {
    // The low bit is 1 only for odd sizes: 7 gives 8, while 8 stays 8.
    return size + (size & 1);
}

namespace {
// True when the Name field is `name` padded with blanks.
bool IsNamed(ArchiveHeader header, std::string_view name) {
    const std::string_view field = AsChars(header.first<16>());
    // The rest must be blank, or "/" would also match "//" and names such as "/123", which refer
    // to the long-names member and belong to ordinary members.
    return field.substr(0, name.size()) == name &&
           field.find_first_not_of(' ', name.size()) == std::string_view::npos;
}
} // namespace

bool IsSpecialMember(ArchiveHeader header) {
    for (std::string_view special : {"/", "//", "/SYM64/", "/<ECSYMBOLS>/", "/<XFGHASHMAP>/"}) {
        if (IsNamed(header, special))
            return true;
    }
    return false;
}

bool IsLinkerMember(ArchiveHeader header) {
    return IsNamed(header, "/");
}
