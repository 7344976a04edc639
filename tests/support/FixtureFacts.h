// The facts files beside the fixtures of tests/data/coff64 (see its
// make-fixtures.sh): per object or library member its public symbols as
// llvm-readobj shows them, or why it is not a COFF object.
#pragma once

#include "support/TestFiles.h"

#include <compare>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

struct FactSymbol {
    std::string m_strName;
    std::int32_t m_nSection = 0;
    bool m_bCode = false;
    std::uint16_t m_nType = 0;
    int m_nStorageClass = 0;
    std::uint32_t m_nValue = 0;

    bool operator==(const FactSymbol&) const = default;
    auto operator<=>(const FactSymbol&) const = default;
};

// One object: a whole file (member name "-") or a library member.
struct FactPiece {
    std::string m_strMember = "-";
    // "coff", or the kind of a member that is not a COFF object
    // ("short-import", "bitcode").
    std::string m_strKind = "coff";
    std::vector<FactSymbol> m_symbols;
};

inline std::string Coff64Path(const std::string& name) {
    return std::string(ORDSMITH_TEST_DATA) + "/coff64/" + name;
}

// The pieces of the facts file of `fixture` ("x64-cdata.obj": x64-cdata.txt).
inline std::vector<FactPiece> ReadFacts(const std::string& fixture) {
    std::istringstream text(ReadText(Coff64Path(fixture.substr(0, fixture.rfind('.')) + ".txt")));
    std::vector<FactPiece> pieces;
    for (std::string line; std::getline(text, line);) {
        std::istringstream fields(line);
        std::string first;
        fields >> first;
        if (first == "member") {
            pieces.emplace_back();
            fields >> pieces.back().m_strMember;
            continue;
        }
        if (pieces.empty())
            pieces.emplace_back();
        if (first == "skipped") {
            std::string name;
            fields >> name >> pieces.back().m_strKind;
            continue;
        }
        FactSymbol symbol{first};
        std::string code;
        std::string type;
        fields >> symbol.m_nSection >> code >> type >> symbol.m_nStorageClass >> symbol.m_nValue;
        symbol.m_bCode = code == "code";
        symbol.m_nType = static_cast<std::uint16_t>(std::stoul(type, nullptr, 16));
        pieces.back().m_symbols.push_back(symbol);
    }
    return pieces;
}

// Every fixture with a facts file, in the README's order.
inline const std::vector<std::string>& Coff64Fixtures() {
    static const std::vector<std::string> names = {
        "arm64-cdata.obj", "arm64-shapes.obj", "arm64.lib",         "arm64ec-cdata.obj",
        "armnt-cdata.obj", "asm64.obj",        "big.lib",           "gnu-imports64.lib",
        "imports64.lib",   "mingw-big.obj",    "mingw-cdata.obj",   "mingw-shapes.obj",
        "mixed.lib",       "wrapped-lto.obj",  "x64-cdata-big.obj", "x64-cdata.obj",
        "x64-lto.obj",     "x64-shapes.obj",   "x64-vectors.obj",   "x64.lib",
        "x86-cdata.obj",   "x86-shapes.obj"};
    return names;
}
