#include "exports/Exclusions.h"

#include "exports/KeyTable.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

namespace {

// Each entry is a family the compilers make in every object that uses it, as
// a COMDAT or a per-object copy; a DLL's users have their own copies and
// never import them. lld-link exports any of them without a word, so without
// the set they fill a .DEF file with lines of no use.
constexpr std::array<DefaultExclusion, 13> Defaults = {{
    // String literals (clang, clang-cl; the same on every machine).
    {"??_C@", "", "string literal"},
    // Floating-point constants of SSE and ARM64 code; no extra underscore on
    // i386 either.
    {"__real@", "", "floating-point constant"},
    // 128-bit and 256-bit constants of SSE and AVX code.
    {"__xmm@", "", "128-bit constant"},
    {"__ymm@", "", "256-bit constant"},
    // RTTI: type descriptors (??_R0), base class descriptors (??_R1) and
    // arrays (??_R2), class hierarchy descriptors (??_R3), complete object
    // locators (??_R4). The run time compares type descriptors by their
    // decorated names, so every module's own copy serves. (The virtual
    // function tables, ??_7, stay: a class's users may construct objects with
    // the DLL's table.)
    {"??_R", "", "RTTI descriptor"},
    // Scalar deleting destructors: called through the virtual function table
    // or made where they are used, never imported by name; lld-link warns
    // "export of deleting dtor" for each one a .DEF file exports. (The
    // vector deleting destructors, ??_E, draw no warning and stay.)
    {"??_G", "", "scalar deleting destructor"},
    // Throw information of a thrown class type: one underscore on x64 and
    // ARM64, two on i386. A thrown class's name ends in "@@", which no C name
    // holds, so a C function such as TIMER (i386: _TIMER) stays.
    {"_TI", "@@", "throw information"},
    {"__TI", "@@", "throw information (i386)"},
    {"_CTA", "@@", "catchable type array"},
    {"__CTA", "@@", "catchable type array (i386)"},
    {"_CT??_R0", "", "catchable type"},
    {"__CT??_R0", "", "catchable type (i386)"},
    // MinGW-w64: the pointer through which an object reaches data that may
    // lie in another module, one COMDAT per object that reads the data.
    {".refptr.", "", "MinGW-w64 reference pointer"},
}};

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view Trimmed(std::string_view line) {
    while (!line.empty() && IsBlank(line.front()))
        line.remove_prefix(1);
    while (!line.empty() && IsBlank(line.back()))
        line.remove_suffix(1);
    return line;
}

bool TakesName(const DefaultExclusion& entry, std::string_view name) {
    return name.size() >= entry.m_strPrefix.size() + entry.m_strSuffix.size() &&
           name.starts_with(entry.m_strPrefix) && name.ends_with(entry.m_strSuffix);
}

// Every name is tested against the set, and nearly none is in it: for each
// of the first characters, the entries whose prefix has that character
// there, so that most names are turned away by three lookups.
constexpr std::size_t Sifted = 3;
using EntryMask = std::uint16_t;
static_assert(Defaults.size() <= 16, "one bit an entry");
using Sieve = std::array<std::array<EntryMask, 256>, Sifted>;

constexpr bool EveryPrefixIsSifted() {
    return std::all_of(Defaults.begin(), Defaults.end(), [](const DefaultExclusion& entry) {
        return entry.m_strPrefix.size() >= Sifted;
    });
}
static_assert(EveryPrefixIsSifted(), "every prefix has at least as many characters as the sieve");

constexpr Sieve MakeSieve() {
    Sieve sieve{};
    for (std::size_t e = 0; e < Defaults.size(); ++e) {
        for (std::size_t at = 0; at < Sifted; ++at)
            sieve[at][static_cast<unsigned char>(Defaults[e].m_strPrefix[at])] |=
                static_cast<EntryMask>(1u << e);
    }
    return sieve;
}
constexpr Sieve PrefixSieve = MakeSieve();

// The entries whose prefix the name's first characters match.
EntryMask Candidates(std::string_view name) {
    if (name.size() < Sifted)
        return 0;
    EntryMask mask = PrefixSieve[0][static_cast<unsigned char>(name[0])];
    for (std::size_t at = 1; at < Sifted && mask != 0; ++at)
        mask &= PrefixSieve[at][static_cast<unsigned char>(name[at])];
    return mask;
}

} // namespace

bool MatchesWildcard(std::string_view pattern, std::string_view name) {
    constexpr std::size_t None = std::string_view::npos;
    std::size_t p = 0;
    std::size_t n = 0;
    // The last '*' met, and where in the name its run would end next.
    std::size_t star = None;
    std::size_t resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (star != None) {
            // The last '*' takes one more character; an earlier '*' never
            // needs to, since the last one can take whatever it would.
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::span<const DefaultExclusion> DefaultExclusions() {
    return Defaults;
}

bool IsDefaultExclusion(std::string_view name) {
    for (EntryMask mask = Candidates(name); mask != 0; mask &= mask - 1)
        if (TakesName(Defaults[static_cast<std::size_t>(std::countr_zero(mask))], name))
            return true;
    return false;
}

std::size_t CExclusions::CSeededHash::operator()(std::string_view text) const {
    return static_cast<std::size_t>(CKeyTable::Hash(text, m_nSeed));
}

void CExclusions::AddLine(std::string_view line) {
    line = Trimmed(line);
    if (line.empty() || line.front() == ';')
        return;
    if (line == "!defaults") {
        m_bDefaults = false;
        return;
    }
    if (line.find_first_of("*?") != std::string_view::npos) {
        m_wildcards.push_back(m_patterns.size());
    } else {
        if (m_literals.empty())
            m_literals = LiteralSet(0, CSeededHash{CKeyTable::RunSeed()});
        m_literals.emplace(line);
    }
    m_patterns.emplace_back(line);
}

bool CExclusions::Excludes(std::string_view name) const {
    if (m_bDefaults && IsDefaultExclusion(name))
        return true;
    if (!m_literals.empty() && m_literals.contains(name))
        return true;
    return std::any_of(m_wildcards.begin(), m_wildcards.end(), [&](std::size_t pattern) {
        return MatchesWildcard(m_patterns[pattern], name);
    });
}
