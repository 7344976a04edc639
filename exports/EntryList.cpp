#include "exports/EntryList.h"

#include "platform/LargeBlocks.h"

#include <memory>

CEntryList::CEntryList()
    : m_pArena(std::make_unique<CArena>()), m_entries(&CLargeBlockResource::Get()) {}

CEntryList::~CEntryList() {
    // The arena gives back the memory; the entries need only their destructors.
    for (CNameDef* entry : m_entries)
        std::destroy_at(entry);
}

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
