// Names that get no export line and take no ordinal: those that match a
// pattern of an exclusion file (/X) and, with /N, those of the default set:
// names the compilers make in every object that uses them.
#pragma once

#include "exports/reference/ReferencePieces.h"
#include "platform/RunRules.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

// True when `pattern` matches all of `name`: '*' any run of characters (the
// empty one too), every other character itself ('?' included: decorated C++
// names hold it), case sensitive. A single pass that returns only to the
// last '*': time at worst proportional to the product of the lengths, never
// exponential.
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
// of exclusion files' lines, given one at a time. Each line is trimmed of
// blanks, tabs and carriage returns at both ends first: a name as stored has
// none there, and an editor's invisible trailing blank would otherwise make
// a pattern that matches nothing. Then an empty line or one that begins with
// ';' is passed over, the line "!defaults" turns the default set off, and
// any other line is a pattern, kept once however often it comes.
//
// Each pattern is matched by its shape, so that a list of thousands costs
// each name time in its length, not in the list's: a pattern without '*' is an exact name,
// looked up in a hash set; prefixes ("abc*"), suffixes ("*abc") and infixes
// ("*abc*") are found by one automaton that reads the name once; only the
// patterns with a '*' between two characters ("a*b", "a*b*c") are tried one
// by one.
class CExclusions {
public:
    // The default set applies as `rules` say.
    explicit CExclusions(const CRunRules& rules = {}) { Follow(rules); }
    // A copy's set would view the original's patterns; a move keeps them in
    // place.
    CExclusions(const CExclusions&) = delete;
    CExclusions& operator=(const CExclusions&) = delete;
    CExclusions(CExclusions&&) = default;
    CExclusions& operator=(CExclusions&&) = default;

    void AddLine(std::string_view line);
    // Indexes the prefixes, suffixes and infixes added so far. Until then
    // they are tried one by one, with the same result.
    void Finish();
    // The run's rules, once the command line has settled them (a "!defaults"
    // line holds either way).
    void Follow(const CRunRules& rules) { m_bDefaults = rules.UsesDefaultExclusions(); }

    // True when the name gets no export line.
    bool Excludes(std::string_view name) const;
    // True when the default set applies: the rules' set, and no "!defaults"
    // line.
    bool UsesDefaults() const { return m_bDefaults && !m_bDefaultsOff; }
    // Every pattern once, in the order it first came.
    const std::deque<std::string>& Patterns() const { return m_patterns; }

private:
    // The key table's hash, seeded when the first pattern comes (a run
    // without one makes no seed), so that chosen patterns cannot fall into
    // one bucket.
    struct CSeededHash {
        std::uint64_t m_nSeed;
        std::size_t operator()(std::string_view text) const;
    };
    using PatternSet = std::unordered_set<std::string_view, CSeededHash>;

    bool MatchesPieces(std::string_view name) const;

    // The patterns own their text (a deque moves none of them, so the set's
    // views stay valid).
    std::deque<std::string> m_patterns;
    // Every pattern, so that each is kept once. A name that is in the set is
    // an exact pattern's, or a pattern with '*' that the name is spelled as,
    // which matches it too: so the set serves as the one of exact names.
    PatternSet m_set{0, CSeededHash{0}};
    // The prefixes, suffixes and infixes, as indexes into m_patterns; the
    // first m_nIndexed of them are in m_pieces.
    std::vector<std::size_t> m_pieceLines;
    std::size_t m_nIndexed = 0;
    CPhraseMatcher m_pieces;
    // The patterns with a '*' between two characters, tried in turn.
    std::vector<std::size_t> m_others;
    bool m_bEverything = false; // a pattern of '*' alone
    bool m_bDefaults = false;
    bool m_bDefaultsOff = false;
};
