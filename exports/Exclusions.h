// Names that get no export line and take no ordinal: those that match a
// pattern of an exclusion file (/X) and, with /N, those of the default set:
// names the compilers make in every object that uses them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

// True when `pattern` matches all of `name`: '*' any run of characters (the
// empty one too), '?' any one character, every other character itself, case
// sensitive. A single pass that returns only to the last '*': time at worst
// proportional to the product of the lengths, never exponential.
bool MatchesWildcard(std::string_view pattern, std::string_view name);

// One name family of the default set, matched literally: the names that begin
// with m_strPrefix and end with m_strSuffix (a '?' in them is the question
// mark of decorated names, not a wildcard).
struct DefaultExclusion {
    std::string_view m_strPrefix;
    std::string_view m_strSuffix;
    std::string_view m_strWhat;
};

// The default set of /N, in the order of the README's list.
std::span<const DefaultExclusion> DefaultExclusions();

// True when an entry of the default set takes `name`.
bool IsDefaultExclusion(std::string_view name);

// The names to leave out of a run: the default set with /N, and the patterns
// of an exclusion file's lines, given one at a time. Each line is trimmed of
// blanks, tabs and carriage returns at both ends first: a name as stored has
// none there, and an editor's invisible trailing blank would otherwise make
// a pattern that matches nothing. Then an empty line or one that begins with
// ';' is passed over, the line "!defaults" turns the default set off, and
// any other line is a pattern. A pattern without '*' or '?' is looked up in
// a hash set, so that a list of thousands of exact names costs each name one
// lookup; only the patterns with wildcards are tried one by one.
class CExclusions {
public:
    // `bDefaults`: /N was given.
    explicit CExclusions(bool bDefaults) : m_bDefaults(bDefaults) {}

    void AddLine(std::string_view line);

    // True when the name gets no export line.
    bool Excludes(std::string_view name) const;
    // True when the default set applies: /N, and no "!defaults" line.
    bool UsesDefaults() const { return m_bDefaults; }
    std::span<const std::string> Patterns() const { return m_patterns; }

private:
    // The key table's hash, seeded when the first exact name comes (a run
    // without one makes no seed), so that chosen patterns cannot fall into
    // one bucket.
    struct CSeededHash {
        using is_transparent = void;
        std::uint64_t m_nSeed;
        std::size_t operator()(std::string_view text) const;
    };
    using LiteralSet = std::unordered_set<std::string, CSeededHash, std::equal_to<>>;

    std::vector<std::string> m_patterns;
    LiteralSet m_literals{0, CSeededHash{0}};
    // The patterns with wildcards, as indexes into m_patterns.
    std::vector<std::size_t> m_wildcards;
    bool m_bDefaults;
};
