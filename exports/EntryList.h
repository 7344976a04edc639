// The export entries of one reader, in the order found. The entries and the
// texts of their names live in one arena that grows in large blocks: a
// library gives hundreds of thousands of small entries, and allocating and
// freeing each on its own cost more than reading them.
#pragma once

#include "exports/NameDef.h"
#include "platform/Arena.h"

#include <cstddef>
#include <memory>
#include <memory_resource>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

class CEntryList {
public:
    using const_iterator = std::pmr::vector<CNameDef*>::const_iterator;

    CEntryList();
    CEntryList(const CEntryList&) = delete;
    CEntryList& operator=(const CEntryList&) = delete;
    ~CEntryList();

    // Appends an entry with no name (named afterwards with SetName). The
    // entries' names live in the list's arena, and the entries own nothing
    // else: the list lets its arena give back their memory without running
    // their destructors.
    CNameDef& Add();
    // Appends an entry named from `count` characters, as CNameDef(text, count).
    CNameDef& Add(const char* text, int count);
    // A copy of `text` in the list's arena, which lasts as long as the list:
    // for names that several entries share (CNameDef::SetSharedName).
    std::string_view Keep(std::string_view text);

    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    CNameDef* operator[](std::size_t i) const { return m_entries[i]; }
    // Takes out the entries for which drop(entry) is true, keeping the
    // others in their order.
    template <class Drop> void RemoveIf(Drop drop) {
        std::erase_if(m_entries, [&drop](CNameDef* entry) {
            if (!drop(std::as_const(*entry)))
                return false;
            std::destroy_at(entry);
            return true;
        });
    }
    std::span<const CNameDef* const> Span() const { return {m_entries.data(), m_entries.size()}; }
    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }

private:
    // Behind a pointer, so that the entries' allocator stays valid.
    std::unique_ptr<CArena> m_pArena;
    std::pmr::vector<CNameDef*> m_entries;
};
