// The lists of remembered names and remembered argument types that the
// back-reference digits of a Microsoft-scheme name refer to.
#pragma once

#include "unmangle/ms/MsText.h"

#include <array>
#include <cstddef>

namespace ms {

// A remembered text: a plain fragment is a piece of the input and is kept
// as its place there; every other text is a copy in the decoder's arena of
// remembered texts.
struct CRememberedText {
    CText m_text;
    bool m_bInInput = false;
};

// At most ten texts, in the order they were remembered.
class CRememberedList {
public:
    static constexpr std::size_t Capacity = 10;

    std::size_t Count() const { return m_nCount; }
    bool IsFull() const { return m_nCount == Capacity; }
    // Entry `index`, or no result when the list holds no such entry.
    CRememberedText At(std::size_t index) const {
        return index < m_nCount ? m_entries[index] : CRememberedText{};
    }
    // Appends while there is room; a full list stays as it is.
    void Append(CRememberedText text) {
        if (!IsFull())
            m_entries[m_nCount++] = text;
    }

private:
    std::array<CRememberedText, Capacity> m_entries{};
    std::size_t m_nCount = 0;
};

// Both lists of one decoding, or of one template name.
struct CRememberedLists {
    CRememberedList m_names;
    CRememberedList m_types;
};

} // namespace ms
