// Both unmanglers on names of any bytes. ORDSMITH_FUZZ_MICROSOFT selects the
// Microsoft-scheme decoders (the older dialect's and the current one's);
// without it the Borland-scheme decoder runs, both
// through the export entry's view and through the decoding function with an
// output area of a size and flags taken from the input's first two bytes,
// allocated to exactly that size so that a write past it is caught.
#include "FuzzSupport.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#if defined(ORDSMITH_FUZZ_MICROSOFT)
#include "unmangle/ms/MsUnmangler.h"
#include "unmangle/mscurrent/MsCurrentUnmangler.h"
#else
#include "unmangle/borland/BorlandUnmangler.h"
#endif

namespace {
// The texts the export entry shows are cut below 512 characters.
constexpr std::size_t MaxText = 511;
#if defined(ORDSMITH_FUZZ_MICROSOFT)
// The current decoder's texts are capped at 64 KiB.
constexpr std::size_t MaxCurrentText = 64 * 1024;
#endif
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Prepare();
    return 0;
}

#if defined(ORDSMITH_FUZZ_MICROSOFT)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view name = fuzz::AsText(data, size);
    const std::string text = UnmangleMicrosoftName(name);
    fuzz::Expect(text.size() <= MaxText, "a Microsoft-scheme text of 512 characters or more");
    fuzz::Expect(text.empty() || name.starts_with('?'), "a text for a name without '?'");
    // No state between calls: the same name gives the same text.
    fuzz::Expect(UnmangleMicrosoftName(name) == text, "a second decoding differs");

    const std::string current = UnmangleMicrosoftCurrentName(name);
    fuzz::Expect(current.size() <= MaxCurrentText, "a current-scheme text past its cap");
    fuzz::Expect(current.empty() || name.starts_with('?'), "a current text for a name without '?'");
    fuzz::Expect(UnmangleMicrosoftCurrentName(name) == current,
                 "a second current decoding differs");
    return 0;
}

#else

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz::AsText(data, size);
    const std::string text = UnmangleBorlandName(input);
    fuzz::Expect(text.size() <= MaxText, "a Borland-scheme text of 512 characters or more");
    fuzz::Expect(UnmangleBorlandName(input) == text, "a second decoding differs");

    if (size < 2)
        return 0;
    const unsigned areaSize = data[0];
    const int flags = data[1] & (WithSignature | WithoutScope);
    const std::string_view name = input.substr(2);
    // The decoder may change the name it is given: a copy of exactly its
    // size and its NUL.
    const auto copy = std::make_unique<char[]>(name.size() + 1);
    std::memcpy(copy.get(), name.data(), name.size());
    copy[name.size()] = '\0';
    const auto area = std::make_unique<char[]>(areaSize == 0 ? 1 : areaSize);
    const int kind =
        DecodeBorlandName(copy.get(), areaSize == 0 ? nullptr : area.get(), areaSize, flags);
    fuzz::Expect(kind >= NotDecoded && kind <= ThunkName, "an unknown name kind");
    if (areaSize != 0)
        fuzz::Expect(std::memchr(area.get(), '\0', areaSize) != nullptr,
                     "an output area without its NUL");
    static_cast<void>(DecodeBorlandName(nullptr, nullptr, 0, flags));
    return 0;
}

#endif
