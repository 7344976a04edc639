#include "exports/Exclusions.h"

#include <algorithm>
#include <array>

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
    return std::any_of(Defaults.begin(), Defaults.end(),
                       [name](const DefaultExclusion& entry) { return TakesName(entry, name); });
}

void CExclusions::AddLine(std::string_view line) {
    line = Trimmed(line);
    if (line.empty() || line.front() == ';')
        return;
    if (line == "!defaults")
        m_bDefaults = false;
    else
        m_patterns.emplace_back(line);
}

bool CExclusions::Excludes(std::string_view name) const {
    if (m_bDefaults && IsDefaultExclusion(name))
        return true;
    return std::any_of(m_patterns.begin(), m_patterns.end(), [name](const std::string& pattern) {
        return MatchesWildcard(pattern, name);
    });
}
