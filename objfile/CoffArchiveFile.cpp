#include "objfile/CoffArchiveFile.h"

#include "objfile/ArchiveHeader.h"
#include "objfile/BinaryInput.h"

#include <string_view>

IMPLEMENT_RUNTIME_CLASS(CCoffArchiveFile, CCoffObjectFile);

namespace {
constexpr std::string_view Signature = "!<arch>\n";
}

CCoffArchiveFile::CCoffArchiveFile(const CFileName& name) : CCoffObjectFile(name) {}

bool CCoffArchiveFile::ReadStream(CBinaryInput& in, CEntryList& entries, CDiagnosticSink& sink) {
    const std::uint64_t start = in.GetStart();
    const auto signature = in.Read(CBinaryInput::Window::Records, start, Signature.size());
    if (!signature || !BytesEqual(*signature, Signature)) {
        ReportFormat(sink);
        return false;
    }
    // Every header lies behind the one before it: 64-bit positions do not
    // wrap, whatever the Size fields say.
    std::uint64_t at = start + Signature.size();
    for (;;) {
        const auto header = in.ReadFixed<ArchiveHeaderSize>(CBinaryInput::Window::Records, at);
        if (!header || !HasHeaderEnd(*header))
            return true;
        const std::uint64_t dataAt = at + ArchiveHeaderSize;
        const std::uint64_t size = GetMemberSize(*header);
        if (size != 0 && !IsSpecialMember(*header)) {
            // A member is read within its own bytes: what lies past them is
            // another member's, and tables that reach there are damage.
            const CBinaryInput::CNarrowing member(in, dataAt, dataAt + size);
            if (!CCoffObjectFile::ReadStream(in, entries, sink))
                return false;
        }
        at = dataAt + GetPaddedSize(size);
    }
}

bool IsCoffArchiveStart(std::string_view start) {
    return start.substr(0, Signature.size()) == Signature;
}
