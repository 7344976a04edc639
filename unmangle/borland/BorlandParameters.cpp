// Parameter lists with their back-references.
#include "unmangle/borland/BorlandChars.h"
#include "unmangle/borland/BorlandDecoder.h"

namespace borland {

namespace {

// The argument a back-reference letter names: "1" to "9", "a" to "z" for
// 10 to 35; -1 for any other character ("0" names no argument either).
int BackReferenceIndex(char c) {
    if (IsDigit(c))
        return c - '0';
    if (IsLower(c))
        return c - 'a' + 10;
    return -1;
}

} // namespace

bool CBorlandDecoder::WriteParameterList(std::size_t& rp, std::size_t& wp) {
    const std::size_t fill = m_store.GetFill();
    std::size_t r = rp;
    std::size_t w = wp;
    bool ok = Write(w, "(");
    if (ok && At(r) == 'v') {
        ++r;
    } else if (ok) {
        std::array<std::optional<std::string_view>, RememberedCount> remembered{};
        for (std::size_t k = 1; ok; ++k) {
            ok = WriteArgument(r, w, k, remembered);
            if (!ok || !IsLetterOrDigit(At(r)))
                break;
            ok = Write(w, ",");
        }
    }
    ok = ok && Write(w, ")");
    // The texts of this list's arguments go; an enclosing list's stay.
    m_store.GiveBack(fill);
    if (!ok)
        return false;
    rp = r;
    wp = w;
    return true;
}

bool CBorlandDecoder::WriteArgument(
    std::size_t& r, std::size_t& w, std::size_t k,
    std::array<std::optional<std::string_view>, RememberedCount>& remembered) {
    if (k <= RememberedCount)
        remembered[k - 1].reset();
    if (At(r) == 't')
        return WriteBackReference(r, w, k, remembered);
    const std::size_t start = w;
    if (!DecodeType(r, w, PointerText{}))
        return false;
    // Arguments after the last entry are not remembered; neither is one
    // whose text does not fit in the store.
    if (k <= RememberedCount)
        remembered[k - 1] = m_store.Keep(m_text.Between(start, w));
    return true;
}

bool CBorlandDecoder::WriteBackReference(
    std::size_t& r, std::size_t& w, std::size_t k,
    const std::array<std::optional<std::string_view>, RememberedCount>& remembered) {
    ++r; // the "t"
    const int index = BackReferenceIndex(At(r));
    if (At(r) != '\0')
        ++r;
    if (index < 1 || static_cast<std::size_t>(index) >= k)
        return false;
    const std::optional<std::string_view>& text = remembered[static_cast<std::size_t>(index) - 1];
    return text.has_value() && Write(w, *text);
}

} // namespace borland
