// Results of readings done inside return types, which are read more than
// once.
//
// The return type of a function is read twice: once to step over it, and
// again after the argument lists to print it around the declarator. When a
// return type holds a pointer to function, that one's return type is read
// twice on each of those readings, and so on: n nested pointers to function
// would be read 2^n times. Two kinds of reading are kept:
// - A pointer-to-function modifier: its text does not depend on the
//   declarator, so its reading is a function of the input position and of
//   the remembered lists alone. The lists only ever grow, so a reading that
//   remembered nothing can be replayed whenever the same position is read
//   again with lists of the same lengths, in the same template, at the same
//   nesting depth; a reading that remembered something can never meet the
//   same lengths again in that template and is not kept.
// - A template name: it reads with fresh lists of its own and leaves those
//   around it as they were, so its reading is a function of its position
//   (and of the nesting depth, for the bound) alone. Kept, it is read once,
//   which also keeps the lists inside it from being made anew: the
//   modifiers in it meet the same lengths again and are replayed in turn.
#pragma once

#include "unmangle/ms/MsText.h"

#include <cstddef>
#include <optional>
#include <unordered_map>

namespace ms {

struct CReadingKey {
    std::size_t m_nPos = 0;   // the modifier letter, or the "$" of a template name
    std::size_t m_nScope = 0; // the template whose lists are in use; 0 for none
    unsigned m_nNesting = 0;
    std::size_t m_nNames = 0;
    std::size_t m_nTypes = 0;

    bool operator==(const CReadingKey&) const = default;
};

class CReadingCache {
public:
    struct CReading {
        CText m_text; // in the cache's own arena
        std::size_t m_nEnd = 0;
    };

    CReadingCache() = default;
    CReadingCache(const CReadingCache&) = delete;
    CReadingCache& operator=(const CReadingCache&) = delete;

    std::optional<CReading> Find(const CReadingKey& key) const;
    // `text` is a text of `arena`; the cache keeps its own copy.
    void Store(const CReadingKey& key, const CTextArena& arena, CText text, std::size_t end);
    const CTextArena& Texts() const { return m_texts; }

private:
    struct CKeyHash {
        std::size_t operator()(const CReadingKey& key) const;
    };

    std::unordered_map<CReadingKey, CReading, CKeyHash> m_readings;
    CTextArena m_texts;
};

} // namespace ms
