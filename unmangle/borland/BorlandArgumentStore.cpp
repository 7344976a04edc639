/*
 * Packs argument texts one after another into a fixed buffer.
 */
#include "unmangle/borland/BorlandArgumentStore.h"

#include <algorithm>

namespace borland {

std::optional<std::string_view> CArgumentStore::Keep(std::string_view text) {
    const std::size_t room = Room - m_nFill;
    // Equality fails too, as the NUL needs a place: 127 characters at most.
    if (text.size() >= room)
        return std::nullopt;
    char* copy = m_szStore.data() + m_nFill;
    std::copy(text.begin(), text.end(), copy);
    copy[text.size()] = '\0';
    m_nFill += text.size() + 1;
    return std::string_view(copy, text.size());
}

} // namespace borland
