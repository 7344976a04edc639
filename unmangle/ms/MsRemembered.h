// The lists of remembered names and remembered argument types that the
// back-reference digits of a Microsoft-scheme name refer to.
#pragma once

#include "unmangle/ms/MsText.h"

#include <array>
#include <cstddef>

namespace ms {

// At most ten texts, in the order they were remembered. The texts themselves
// are stored in an arena of the decoder; the list holds where they are.
class CRememberedList {
public:
    static constexpr std::size_t Capacity = 10;

    std::size_t Count() const { return m_nCount; }
    bool IsFull() const { return m_nCount == Capacity; }
    // Entry `index`, or no result when the list holds no such entry.
    CText At(std::size_t index) const { return index < m_nCount ? m_entries[index] : CText{}; }
    // Appends while there is room; a full list stays as it is.
    void Append(CText text) {
        if (!IsFull())
            m_entries[m_nCount++] = text;
    }

private:
    std::array<CText, Capacity> m_entries{};
    std::size_t m_nCount = 0;
};

// Both lists of one decoding, or of one template name.
struct CRememberedLists {
    CRememberedList m_names;
    CRememberedList m_types;
};

} // namespace ms
