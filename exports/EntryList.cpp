#include "exports/EntryList.h"

#include "platform/LargeBlocks.h"

#include <cstring>
#include <memory>

CEntryList::CEntryList()
    : m_pArena(std::make_unique<CArena>()), m_entries(&CLargeBlockResource::Get()) {}

// The arena gives back the memory of the entries and of their names in
// bulk. An entry's destructor would only hand its name's text back to the
// arena, which keeps everything until it goes: the entries are not destroyed
// one by one (a pass over every entry of the run, hundreds of thousands of
// them, at its end).
CEntryList::~CEntryList() = default;

CNameDef& CEntryList::Add() {
    void* place = m_pArena->Allocate(sizeof(CNameDef), alignof(CNameDef));
    m_entries.push_back(std::construct_at(static_cast<CNameDef*>(place), m_pArena.get()));
    return *m_entries.back();
}

CNameDef& CEntryList::Add(const char* text, int count) {
    void* place = m_pArena->Allocate(sizeof(CNameDef), alignof(CNameDef));
    m_entries.push_back(
        std::construct_at(static_cast<CNameDef*>(place), text, count, m_pArena.get()));
    return *m_entries.back();
}

std::string_view CEntryList::Keep(std::string_view text) {
    if (text.empty())
        return {};
    auto* kept = static_cast<char*>(m_pArena->Allocate(text.size(), 1));
    std::memcpy(kept, text.data(), text.size());
    return {kept, text.size()};
}
