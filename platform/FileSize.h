// The size of an open file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>

// The number of bytes in the open file `file` (its position is left
// undefined); none when the stream cannot seek, as for a pipe.
std::optional<std::uint64_t> GetFileSize(std::FILE* file);
