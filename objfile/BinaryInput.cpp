/*
 * Serves byte requests by absolute position from a file or from memory. ReadUpTo first cuts a
 * request to the current region, then takes it straight from memory or from a buffered window,
 * calling Fill only when neither window holds it. Read adds the demand that the full count be
 * there. CNarrowing changes the region that all these requests share.
 */
#include "objfile/BinaryInput.h"

#include "platform/FileSize.h"
#include "platform/InputFile.h"

#include <algorithm>

// An unknown size counts as 0, which leaves the region empty, so ReadUpTo gives nothing. m_nLimit
// copies m_nSize and relies on being declared after it.
CBinaryInput::CBinaryInput(std::FILE* file)
    : m_pFile(file), m_nSize(GetFileSize(file).value_or(0)), m_nLimit(m_nSize) {}

CBinaryInput::CBinaryInput(ByteSpan bytes)
    : m_memory(bytes), m_nSize(bytes.size()), m_nLimit(m_nSize) {}

CBinaryInput::CNarrowing::CNarrowing(CBinaryInput& in, std::uint64_t start, std::uint64_t limit)
    : m_in(in), m_nOuterStart(in.m_nStart), m_nOuterLimit(in.m_nLimit) {
    // Both ends are clamped to the outer region: within [0, 100), a request for [80, 150) becomes
    // [80, 100), and one for [120, 150) becomes the empty [120, 120).
    in.m_nStart = std::max(start, m_nOuterStart);
    in.m_nLimit = std::max(in.m_nStart, std::min(limit, m_nOuterLimit));
}

// Puts back the saved bounds, so nested narrowings must end in reverse order, as scopes do.
CBinaryInput::CNarrowing::~CNarrowing() {
    m_in.m_nStart = m_nOuterStart;
    m_in.m_nLimit = m_nOuterLimit;
}

bool CBinaryInput::Buffer::Covers(std::uint64_t at, std::size_t count) const {
    // Comparing differences instead of `at + count` keeps a huge position from wrapping around.
    return at >= m_nStart && at - m_nStart <= m_nLength && count <= m_nLength - (at - m_nStart);
}

ByteSpan CBinaryInput::Buffer::View(std::uint64_t at, std::size_t count) const {
    return ByteSpan(m_bytes.get(), m_nLength)
        .subspan(static_cast<std::size_t>(at - m_nStart), count);
}

bool CBinaryInput::Fill(Buffer& buffer, std::uint64_t at) {
    // The length drops to 0 before anything can fail, so old bytes are not taken for those at the
    // new start.
    buffer.m_nStart = at;
    buffer.m_nLength = 0;
    if (at >= m_nSize)
        return false;
    // Small files get a buffer of their own size, not a whole window.
    if (!buffer.m_bytes) {
        buffer.m_nCapacity = static_cast<std::size_t>(std::min<std::uint64_t>(WindowSize, m_nSize));
        buffer.m_bytes = std::make_unique_for_overwrite<std::uint8_t[]>(buffer.m_nCapacity);
    }
    const auto want =
        static_cast<std::size_t>(std::min<std::uint64_t>(buffer.m_nCapacity, m_nSize - at));
    // A file that shrank since it was measured simply gives fewer bytes.
    buffer.m_nLength = ReadAt(m_pFile, at, buffer.m_bytes.get(), want);
    return buffer.m_nLength > 0;
}

ByteSpan CBinaryInput::ReadUpTo(Window window, std::uint64_t at, std::size_t count) {
    if (at < m_nStart || at >= m_nLimit)
        return {};
    // After this the count ends within the region, which keeps the subspan below inside the
    // memory.
    count = static_cast<std::size_t>(std::min<std::uint64_t>({count, WindowSize, m_nLimit - at}));
    if (m_pFile == nullptr)
        return m_memory.subspan(static_cast<std::size_t>(at), count);
    Buffer& own = m_windows[static_cast<std::size_t>(window)];
    if (own.Covers(at, count))
        return own.View(at, count);
    // Regions that the readers keep apart often meet in a library, where
    // the next member follows the string table just read.
    for (const Buffer& other : m_windows) {
        if (other.Covers(at, count))
            return other.View(at, count);
    }
    if (!Fill(own, at))
        return {};
    // A short file read may have filled less than was asked for.
    return own.View(at, std::min(count, own.m_nLength));
}

std::optional<ByteSpan> CBinaryInput::Read(Window window, std::uint64_t at, std::size_t count) {
    if (count > WindowSize)
        return std::nullopt;
    const ByteSpan bytes = ReadUpTo(window, at, count);
    if (bytes.size() != count)
        return std::nullopt;
    return bytes;
}
