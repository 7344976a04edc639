// The section headers of one object as today's rules need them: each
// section's characteristics, which tell code from data, and whether the
// object is a member of an import library (it holds .idata$ sections, which
// compilers never write and import libraries' objects always do).
#pragma once

#include "objfile/BinaryInput.h"

#include <cstdint>
#include <optional>
#include <vector>

class CCoffSections {
public:
    // Reads the `count` 40-byte headers at `at`, as many as the region holds.
    CCoffSections(CBinaryInput& in, std::uint64_t at, std::uint32_t count);

    // The characteristics of section `number` (from 1); none for a number
    // whose header was not read.
    std::optional<std::uint32_t> Characteristics(std::int32_t number) const {
        if (number <= 0 || static_cast<std::uint32_t>(number) > m_characteristics.size())
            return std::nullopt;
        return m_characteristics[static_cast<std::size_t>(number) - 1];
    }
    bool HoldsImportData() const { return m_bImportData; }

private:
    std::vector<std::uint32_t> m_characteristics;
    bool m_bImportData = false;
};
