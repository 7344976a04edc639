#include "exports/Exclusions.h"

#include "exports/reference/KeyTable.h"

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

// Where a pattern's '*' stand, which tells how it is matched.
enum class PatternShape { Exact, Everything, Prefix, Suffix, Infix, Other };

PatternShape Shape(std::string_view pattern) {
    const std::size_t first = pattern.find_first_not_of('*');
    if (first == std::string_view::npos)
        return PatternShape::Everything;
    const std::size_t last = pattern.find_last_not_of('*');
    if (pattern.substr(first, last + 1 - first).find('*') != std::string_view::npos)
        return PatternShape::Other;
    const bool lead = first > 0;
    const bool trail = last + 1 < pattern.size();
    if (lead)
        return trail ? PatternShape::Infix : PatternShape::Suffix;
    return trail ? PatternShape::Prefix : PatternShape::Exact;
}

// The symbols of the automaton: a name's bytes, and two that stand before
// and after it.
constexpr std::uint32_t StartOfName = 256;
constexpr std::uint32_t EndOfName = 257;

// The symbols that a prefix, suffix or infix stands for in the automaton.
void PieceSymbols(std::string_view pattern, PatternShape shape,
                  std::vector<std::uint32_t>& symbols) {
    symbols.clear();
    if (shape == PatternShape::Prefix)
        symbols.push_back(StartOfName);
    for (const char c : pattern)
        if (c != '*')
            symbols.push_back(static_cast<unsigned char>(c));
    if (shape == PatternShape::Suffix)
        symbols.push_back(EndOfName);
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
        } else if (p < pattern.size() && pattern[p] == name[n]) {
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
        m_bDefaultsOff = true;
        return;
    }
    if (m_set.empty())
        m_set = PatternSet(0, CSeededHash{CKeyTable::RunSeed()});
    if (m_set.contains(line))
        return;
    const std::size_t at = m_patterns.size();
    m_set.insert(std::string_view(m_patterns.emplace_back(line)));
    switch (Shape(line)) {
    case PatternShape::Exact:
        break;
    case PatternShape::Everything:
        m_bEverything = true;
        break;
    case PatternShape::Other:
        m_others.push_back(at);
        break;
    default:
        m_pieceLines.push_back(at);
        break;
    }
}

void CExclusions::Finish() {
    std::vector<std::uint32_t> symbols;
    for (; m_nIndexed < m_pieceLines.size(); ++m_nIndexed) {
        const std::string_view pattern = m_patterns[m_pieceLines[m_nIndexed]];
        PieceSymbols(pattern, Shape(pattern), symbols);
        m_pieces.Add(symbols, static_cast<std::uint32_t>(m_nIndexed));
    }
    m_pieces.Finish();
}

// The automaton reads the name between a start and an end symbol, so that
// a prefix (the start symbol and its text) can only be found at the start
// and a suffix (its text and the end symbol) only at the end.
bool CExclusions::MatchesPieces(std::string_view name) const {
    if (m_nIndexed == 0)
        return false;
    std::uint32_t state = m_pieces.Step(CPhraseMatcher::Root, StartOfName);
    const auto ends = [&] {
        return m_pieces.KeyOf(state) != CPhraseMatcher::NoKey ||
               m_pieces.Shorter(state) != CPhraseMatcher::Root;
    };
    if (ends())
        return true;
    for (const char c : name) {
        state = m_pieces.Step(state, static_cast<unsigned char>(c));
        if (ends())
            return true;
    }
    state = m_pieces.Step(state, EndOfName);
    return ends();
}

bool CExclusions::Excludes(std::string_view name) const {
    if (UsesDefaults() && IsDefaultExclusion(name))
        return true;
    if (m_set.empty())
        return false;
    if (m_bEverything || m_set.contains(name) || MatchesPieces(name))
        return true;
    const auto matches = [&](std::size_t pattern) {
        return MatchesWildcard(m_patterns[pattern], name);
    };
    // The pieces that came after the last Finish, then the others.
    return std::any_of(m_pieceLines.begin() + static_cast<std::ptrdiff_t>(m_nIndexed),
                       m_pieceLines.end(), matches) ||
           std::any_of(m_others.begin(), m_others.end(), matches);
}
