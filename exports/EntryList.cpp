#include "exports/EntryList.h"

#include "platform/LargeBlocks.h"

namespace {
// The first block holds a small object's entries; later ones grow from it.
constexpr std::size_t FirstBlock = 4096;
} // namespace

CEntryList::CEntryList()
    : m_pArena(std::make_unique<std::pmr::monotonic_buffer_resource>(FirstBlock,
                                                                     &CLargeBlockResource::Get())),
      m_entries(&CLargeBlockResource::Get()) {}

CEntryList::~CEntryList() {
    // The arena gives back the memory; the entries need only their destructors.
    for (CNameDef* entry : m_entries)
        std::destroy_at(entry);
}

CNameDef& CEntryList::Add() {
    std::pmr::polymorphic_allocator<> allocator(m_pArena.get());
    m_entries.push_back(allocator.new_object<CNameDef>(m_pArena.get()));
    return *m_entries.back();
}

CNameDef& CEntryList::Add(const char* text, int count) {
    std::pmr::polymorphic_allocator<> allocator(m_pArena.get());
    m_entries.push_back(allocator.new_object<CNameDef>(text, count, m_pArena.get()));
    return *m_entries.back();
}
