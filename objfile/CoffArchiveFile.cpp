#include "objfile/CoffArchiveFile.h"

#include "objfile/ArchiveHeader.h"
#include "objfile/BinaryInput.h"

#include <algorithm>
#include <optional>
#include <string_view>

IMPLEMENT_RUNTIME_CLASS(CCoffArchiveFile, CCoffObjectFile);

namespace {
constexpr std::string_view Signature = "!<arch>\n";
}

CCoffArchiveFile::CCoffArchiveFile(const CFileName& name) : CCoffObjectFile(name) {}

namespace {

// How a walk ends: at a wrong signature, at a member the reader gave false
// for, at the end of the file after a whole member (its pad byte there or
// not), or anywhere else (a header cut short or without its end marker, a
// member that reaches past the end, a member the symbol index names past
// the end).
enum class WalkEnd { Signature, Member, End, Damaged };

// The highest member position that the symbol index of a first linker
// member names (a big-endian count, then as many big-endian 32-bit
// positions), counted from the library's start; 0 when it names none. Only
// the positions that lie inside the member are taken: the index tells which
// members a library cut between two members has lost, and is not checked.
std::uint64_t HighestIndexedMember(CBinaryInput& in, std::uint64_t dataAt, std::uint64_t size) {
    const auto count =
        size >= 4 ? in.ReadFixed<4>(CBinaryInput::Window::Records, dataAt) : std::nullopt;
    if (!count)
        return 0;
    std::uint64_t left = std::min<std::uint64_t>(LoadBe32(*count), (size - 4) / 4) * 4;
    std::uint32_t highest = 0;
    for (std::uint64_t at = dataAt + 4; left != 0;) {
        const auto want =
            static_cast<std::size_t>(std::min<std::uint64_t>(left, CBinaryInput::WindowSize));
        const std::optional<ByteSpan> chunk = in.Read(CBinaryInput::Window::Records, at, want);
        if (!chunk)
            return 0;
        for (std::size_t i = 0; i < want; i += 4)
            highest = std::max(highest, LoadBe32(chunk->subspan(i).first<4>()));
        at += want;
        left -= want;
    }
    return highest;
}

// Walks the library that fills the input's region and calls `readMember()`
// with the region narrowed to each member that holds an object; stops at the
// first member it gives false for. With `checkIndex` a walk that meets the
// end before a member that the first linker member's index names has not
// ended well.
template <class ReadMember>
WalkEnd WalkMembers(CBinaryInput& in, bool checkIndex, ReadMember readMember) {
    const std::uint64_t start = in.GetStart();
    const std::uint64_t limit = in.GetLimit();
    const auto signature = in.Read(CBinaryInput::Window::Records, start, Signature.size());
    if (!signature || !BytesEqual(*signature, Signature))
        return WalkEnd::Signature;
    // Every header lies behind the one before it: 64-bit positions do not
    // wrap, whatever the Size fields say.
    const std::uint64_t first = start + Signature.size();
    std::uint64_t lastIndexed = start;
    for (std::uint64_t at = first;;) {
        if (at >= limit)
            return lastIndexed < limit ? WalkEnd::End : WalkEnd::Damaged;
        const auto header = in.ReadFixed<ArchiveHeaderSize>(CBinaryInput::Window::Records, at);
        if (!header || !HasHeaderEnd(*header))
            return WalkEnd::Damaged;
        const std::uint64_t dataAt = at + ArchiveHeaderSize;
        const std::uint64_t size = GetMemberSize(*header);
        if (size != 0 && !IsSpecialMember(*header)) {
            // A member is read within its own bytes: what lies past them is
            // another member's, and tables that reach there are damage.
            const CBinaryInput::CNarrowing member(in, dataAt, dataAt + size);
            if (!readMember())
                return WalkEnd::Member;
        }
        if (size > limit - dataAt)
            return WalkEnd::Damaged;
        if (checkIndex && at == first && IsLinkerMember(*header))
            lastIndexed = start + HighestIndexedMember(in, dataAt, size);
        at = dataAt + GetPaddedSize(size);
    }
}

} // namespace

bool CCoffArchiveFile::ReadStream(CBinaryInput& in, CEntryList& entries, CDiagnosticSink& sink) {
    // Today's rules count what they pass over, for one warning after the
    // walk however it ends; the old rules count nothing.
    CPassedOver passed;
    WalkEnd end = WalkMembers(in, m_rules.m_bToday, [&] {
        return m_rules.m_bToday ? ReadTodayObject(in, entries, passed, sink)
                                : CCoffObjectFile::ReadStream(in, entries, sink);
    });
    // The old rules end the walk quietly wherever the members end. Under
    // today's rules a library that ends anywhere but after a whole member
    // is damaged: the names of the members behind the damage are lost.
    if (end == WalkEnd::Damaged && !m_rules.m_bToday)
        end = WalkEnd::End;
    if (end == WalkEnd::Signature || end == WalkEnd::Damaged)
        ReportFormat(sink);
    passed.Report(sink, GetFileName(), /*library=*/true);
    return end == WalkEnd::End;
}

bool IsCoffArchiveStart(std::string_view start) {
    return start.substr(0, Signature.size()) == Signature;
}
