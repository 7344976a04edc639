// A reader whose entries a test sets directly, for the numbering and the
// writer without any object file.
#pragma once

#include "objfile/ObjectFile.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

class CListReader : public CObjectFile {
public:
    CListReader(const std::string& name, std::initializer_list<const char*> names)
        : CObjectFile(CFileName::Same(name)) {
        for (const char* n : names)
            Add(n);
    }
    bool ReadStream(CBinaryInput&, CEntryList&, CDiagnosticSink&) override { return true; }
    void Add(std::string_view name) { m_entries.Add(name.data(), static_cast<int>(name.size())); }
    std::vector<unsigned long> Ordinals() const {
        std::vector<unsigned long> ordinals;
        for (const auto& e : m_entries)
            ordinals.push_back(e->GetOrdinal());
        return ordinals;
    }
};
