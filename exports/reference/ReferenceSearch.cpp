#include "exports/reference/ReferenceSearch.h"

#include "exports/NameDef.h"
#include "exports/OrdinalNumbering.h"
#include "exports/reference/ReferenceLine.h"

#include <vector>

namespace {
// Where `pattern` first occurs in `text`, in time linear in both (Knuth,
// Morris and Pratt). A key with blanks inside can match across words, where
// a search that compares the key at each candidate position costs the
// key's length at nearly every character of a long line.
std::size_t FindLinear(std::string_view text, std::string_view pattern) {
    if (pattern.empty())
        return 0;
    // border[i]: the length of the longest proper prefix of pattern[0..i]
    // that is also its suffix.
    std::vector<std::size_t> border(pattern.size(), 0);
    for (std::size_t i = 1, k = 0; i < pattern.size(); ++i) {
        while (k > 0 && pattern[i] != pattern[k])
            k = border[k - 1];
        if (pattern[i] == pattern[k])
            ++k;
        border[i] = k;
    }
    for (std::size_t i = 0, k = 0; i < text.size(); ++i) {
        while (k > 0 && text[i] != pattern[k])
            k = border[k - 1];
        if (text[i] == pattern[k])
            ++k;
        if (k == pattern.size())
            return i + 1 - k;
    }
    return std::string_view::npos;
}

bool HoldsBlank(std::string_view name) {
    return name.find(' ') != std::string_view::npos;
}

// Where `key` first occurs in `line`, as line.find(key). A key begins with
// a blank, and blanks are frequent, so the search looks for the key's
// second character and checks the blank before it. A name without blanks
// matches only at a word's start, and its comparison ends within the word:
// the search is linear in the line. Names with blanks take the linear
// search.
std::size_t Find(std::string_view line, std::string_view key) {
    if (key.size() < 2 || key.front() != ' ')
        return line.find(key);
    if (key.size() > 2 && HoldsBlank(key.substr(1, key.size() - 2)))
        return FindLinear(line, key);
    const std::string_view rest = key.substr(1);
    for (std::size_t at = line.find(rest.front(), 1); at != std::string_view::npos;
         at = line.find(rest.front(), at + 1)) {
        if (line[at - 1] == ' ' && line.substr(at, rest.size()) == rest)
            return at - 1;
    }
    return std::string_view::npos;
}
// Where `name` first occurs in `piece` as a key would in the piece with a
// blank in front: after the piece's start or a blank, and before a blank.
std::size_t FindName(std::string_view piece, std::string_view name) {
    if (HoldsBlank(name)) {
        if (piece.size() > name.size() && piece[name.size()] == ' ' && piece.starts_with(name))
            return 0;
        const std::size_t at = FindLinear(piece, CReferenceSearch::Key(name));
        return at == std::string_view::npos ? at : at + 1;
    }
    // The name's first character, or for an empty name the blank behind it.
    const char first = name.empty() ? ' ' : name.front();
    for (std::size_t at = piece.find(first); at != std::string_view::npos;
         at = piece.find(first, at + 1)) {
        if ((at == 0 || piece[at - 1] == ' ') && at + name.size() < piece.size() &&
            piece[at + name.size()] == ' ' && piece.compare(at, name.size(), name) == 0)
            return at;
    }
    return std::string_view::npos;
}

// The line as this program writes it, "  name @n ...", matched without the
// general search: its name stands after two blanks, where no earlier match
// can start (the name does not begin with a blank), and no ";" comes before
// the blank behind it (the name holds none). Nothing when the line is not
// of that form; the general search then decides.
std::optional<std::uint32_t> MatchWrittenLine(std::string_view piece, std::string_view name) {
    const std::size_t end = 2 + name.size();
    if (name.empty() || name.front() == ' ' || piece.size() <= end || piece[0] != ' ' ||
        piece[1] != ' ' || piece[end] != ' ' || piece.compare(2, name.size(), name) != 0 ||
        name.find(';') != std::string_view::npos)
        return std::nullopt;
    // The ordinal comes from the first "@" behind the name, unless a ";"
    // cuts the line before it.
    for (std::size_t at = end + 1; at < piece.size(); ++at) {
        if (piece[at] == '@')
            return OrdinalAfterSign(piece, at).m_nValue;
        if (piece[at] == ';')
            break;
    }
    return 0u;
}

// The ordinal behind the first "@" after the key that `find` finds in
// `text`, `gap` characters past it; the Win32 key is tried when the key is
// not there. Nothing when neither is.
template <class FindKey>
std::optional<std::uint32_t> OrdinalBehindKey(std::string_view text, std::string_view key,
                                              std::string_view win32Key, std::size_t gap,
                                              FindKey find) {
    std::size_t at = find(text, key);
    if (at == std::string_view::npos && !win32Key.empty()) {
        at = find(text, win32Key);
        key = win32Key;
    }
    if (at == std::string_view::npos)
        return std::nullopt;
    return OrdinalAfterSign(text, at + key.size() + gap).m_nValue;
}
} // namespace

std::string CReferenceSearch::Key(std::string_view name) {
    std::string key;
    key.reserve(name.size() + 2);
    key += ' ';
    key += name;
    key += ' ';
    return key;
}

std::string CReferenceSearch::Win32Key(std::string_view name) {
    const std::string_view win32 = CNameDef::Win32KeyName(name);
    return win32.empty() ? std::string() : Key(win32);
}

std::optional<std::uint32_t> CReferenceSearch::MatchLine(std::string_view line,
                                                         std::string_view key,
                                                         std::string_view win32Key) {
    return OrdinalBehindKey(line, key, win32Key, 0, Find);
}

std::optional<std::uint32_t> CReferenceSearch::MatchName(std::string_view piece,
                                                         std::string_view name,
                                                         std::string_view win32Name) {
    if (const std::optional<std::uint32_t> ordinal = MatchWrittenLine(piece, name))
        return ordinal;
    piece = CutComment(piece);
    // A name stands before its blank, which the ordinal's search passes.
    return OrdinalBehindKey(piece, name, win32Name, 1, FindName);
}

bool CReferenceSearch::ReadLine(std::string& line) {
    // A blank in front lets a name at the start of a line match too.
    line.assign(1, ' ');
    if (!m_reader.AppendLine(line))
        return false;
    line.resize(1 + CutComment(std::string_view(line).substr(1)).size());
    return true;
}

bool CReferenceSearch::ReadLineView(std::string_view& line) {
    return m_reader.ReadLineView(line, m_strScratch);
}

bool CReferenceSearch::FindInReference(CNameDef& entry, std::optional<std::uint64_t> limit) {
    const std::string key = Key(entry.GetName());
    const std::string win32Key = Win32Key(entry.GetName());
    while (!m_reader.AtEnd()) {
        if (limit && m_reader.Tell() >= *limit)
            break;
        if (!ReadLine(m_strLine))
            break;
        if (auto ordinal = MatchLine(m_strLine, key, win32Key)) {
            entry.SetOrdinal(static_cast<settings::Ordinal>(*ordinal));
            return true;
        }
    }
    return false;
}

bool CReferenceSearch::FindAround(CNameDef& entry) {
    const std::uint64_t start = Tell();
    if (FindInReference(entry, std::nullopt))
        return true;
    Rewind();
    return FindInReference(entry, start);
}
