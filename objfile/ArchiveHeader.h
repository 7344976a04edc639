// The 60-byte member header of a COFF library ("!<arch>" archive): blank-
// padded ASCII fields, the member's Name at offset 0, its Size in decimal
// at offset 48 and the end marker "`\n" at offset 58.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

inline constexpr std::size_t ArchiveHeaderSize = 60;
using ArchiveHeader = std::span<const std::uint8_t, ArchiveHeaderSize>;

// True when the header ends with "`\n".
bool HasHeaderEnd(ArchiveHeader header);

// The member's size read from the Size field (leading blanks skipped, digits
// up to the first other character, none giving 0): the bytes that are the
// member's.
std::uint64_t GetMemberSize(ArchiveHeader header);

// The distance from a member's first byte to the next header: its size
// rounded up to even for the pad byte that follows a member of odd size.
std::uint64_t GetPaddedSize(std::uint64_t size);

// True for the members that hold no object: the linker members ("/"), the
// long-names member ("//") and the other special members of the format.
bool IsSpecialMember(ArchiveHeader header);

// True for a linker member ("/"): the first one holds the symbol index.
bool IsLinkerMember(ArchiveHeader header);
