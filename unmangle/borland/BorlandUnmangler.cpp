// The entry of the Borland-scheme decoder and the export entry's view.
#include "unmangle/borland/BorlandUnmangler.h"

#include "unmangle/borland/BorlandDecoder.h"

#include <algorithm>
#include <array>

namespace {

// Copies `text` into the caller's buffer, cut to what it holds with its NUL.
void CopyToBuffer(std::string_view text, char* buffer, unsigned size) {
    const std::size_t length = std::min<std::size_t>(text.size(), size - 1);
    std::copy_n(text.begin(), length, buffer);
    buffer[length] = '\0';
}

// The name up to its NUL, but never more than the buffer can show.
std::string_view NameForBuffer(const char* name, unsigned size) {
    std::size_t length = 0;
    while (length + 1 < size && name[length] != '\0')
        ++length;
    return {name, length};
}

} // namespace

int DecodeBorlandName(char* name, char* buffer, unsigned size, int flags) {
    if (name == nullptr)
        return NotDecoded;
    // A buffer of no characters cannot hold even the NUL: kind only.
    const bool hasBuffer = buffer != nullptr && size > 0;
    if (name[0] != '@') {
        if (hasBuffer)
            CopyToBuffer(NameForBuffer(name, size), buffer, size);
        return NotDecoded;
    }
    if (hasBuffer)
        std::fill_n(buffer, size, '\0');

    borland::CBorlandDecoder decoder(name, flags);
    switch (decoder.Classify()) {
    case borland::Classification::CopyName:
        if (hasBuffer)
            CopyToBuffer(NameForBuffer(name, size), buffer, size);
        return NotDecoded;
    case borland::Classification::TemplateAlone:
        if (hasBuffer) {
            (void)decoder.WriteTemplateAlone();
            CopyToBuffer(decoder.GetText(), buffer, size);
        }
        return NotDecoded;
    case borland::Classification::Named:
        break;
    }
    if (hasBuffer) {
        // A failure leaves the partial text with its mark; the kind stays.
        (void)decoder.WriteName();
        CopyToBuffer(decoder.GetText(), buffer, size);
    }
    return decoder.GetKind();
}

std::string UnmangleBorlandName(std::string_view name) {
    // Most names /V meets are not of this scheme: they give the empty text
    // before any buffer is prepared.
    if (name.empty() || name.front() != '@')
        return {};
    // The decoder may write into the name it is given, so it gets a copy;
    // it sees no more than the first 62 characters anyway.
    // Nothing reads past the copy's NUL, so only the name itself is copied.
    std::array<char, 512> copy;
    const std::size_t length = std::min({name.find('\0'), name.size(), copy.size() - 1});
    std::copy_n(name.begin(), length, copy.begin());
    copy[length] = '\0';
    // DecodeBorlandName clears the whole buffer before it writes.
    std::array<char, 512> output;
    const int kind = DecodeBorlandName(copy.data(), output.data(),
                                       static_cast<unsigned>(output.size()), WithSignature);
    if (kind == NotDecoded)
        return {};
    return std::string(output.data());
}
