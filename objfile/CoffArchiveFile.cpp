#include "objfile/CoffArchiveFile.h"

#include "objfile/ArchiveHeader.h"
#include "objfile/BinaryInput.h"

#include <string_view>

IMPLEMENT_RUNTIME_CLASS(CCoffArchiveFile, CCoffObjectFile);

namespace {
constexpr std::string_view Signature = "!<arch>\n";
}

CCoffArchiveFile::CCoffArchiveFile(const CFileName& name) : CCoffObjectFile(name) {}

namespace {

enum class WalkEnd { Signature, Member, End };

// Walks the library that fills the input's region and calls `readMember()`
// with the region narrowed to each member that holds an object; stops at the
// first member it gives false for.
template <class ReadMember> WalkEnd WalkMembers(CBinaryInput& in, ReadMember readMember) {
    const std::uint64_t start = in.GetStart();
    const auto signature = in.Read(CBinaryInput::Window::Records, start, Signature.size());
    if (!signature || !BytesEqual(*signature, Signature))
        return WalkEnd::Signature;
    // Every header lies behind the one before it: 64-bit positions do not
    // wrap, whatever the Size fields say.
    std::uint64_t at = start + Signature.size();
    for (;;) {
        const auto header = in.ReadFixed<ArchiveHeaderSize>(CBinaryInput::Window::Records, at);
        if (!header || !HasHeaderEnd(*header))
            return WalkEnd::End;
        const std::uint64_t dataAt = at + ArchiveHeaderSize;
        const std::uint64_t size = GetMemberSize(*header);
        if (size != 0 && !IsSpecialMember(*header)) {
            // A member is read within its own bytes: what lies past them is
            // another member's, and tables that reach there are damage.
            const CBinaryInput::CNarrowing member(in, dataAt, dataAt + size);
            if (!readMember())
                return WalkEnd::Member;
        }
        at = dataAt + GetPaddedSize(size);
    }
}

} // namespace

bool CCoffArchiveFile::ReadStream(CBinaryInput& in, CEntryList& entries, CDiagnosticSink& sink) {
    // Today's rules count what they pass over, for one warning after the
    // walk however it ends; the old rules count nothing.
    CPassedOver passed;
    const WalkEnd end = WalkMembers(in, [&] {
        return m_rules.m_bToday ? ReadTodayObject(in, entries, passed, sink)
                                : CCoffObjectFile::ReadStream(in, entries, sink);
    });
    if (end == WalkEnd::Signature)
        ReportFormat(sink);
    passed.Report(sink, GetFileName(), /*library=*/true);
    return end == WalkEnd::End;
}

bool IsCoffArchiveStart(std::string_view start) {
    return start.substr(0, Signature.size()) == Signature;
}
