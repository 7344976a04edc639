/*
 * Keeps finished readings in a hash map. Store copies the text into the cache's own arena, so a
 * record from Find is to be viewed through Texts().
 */
#include "unmangle/ms/MsReadingCache.h"

#include <functional>

namespace ms {

std::size_t CReadingCache::CKeyHash::operator()(const CReadingKey& key) const {
    std::size_t hash = std::hash<std::size_t>{}(key.m_nPos);
    for (const std::size_t part :
         {key.m_nScope, static_cast<std::size_t>(key.m_nNesting), key.m_nNames, key.m_nTypes})
        hash = hash * 1000003u ^ std::hash<std::size_t>{}(part);
    return hash;
}

std::optional<CReadingCache::CReading> CReadingCache::Find(const CReadingKey& key) const {
    const auto found = m_readings.find(key);
    if (found == m_readings.end())
        return std::nullopt;
    return found->second;
}

void CReadingCache::Store(const CReadingKey& key, const CTextArena& arena, CText text,
                          std::size_t end) {
    // A missing or overlong text is kept as its mark alone, without characters.
    m_readings.insert_or_assign(key, CReading{m_texts.CopyFrom(arena, text), end});
}

} // namespace ms
