/*
 * Reads an export line of a .DEF file, or a comment line that records a retired export, into its
 * name, internal name, ordinal and keywords, and writes the retired form. Both readers cut the
 * comment, find where the export begins and leave the rest to ReadExport, which walks the text by
 * offsets. The view functions return pieces of the caller's line, valid only while that text
 * lives; ReadExportLine and ReadRetiredLine copy them into strings through AsValue.
 */
#include "exports/reference/ReferenceLine.h"

#include "exports/OrdinalNumbering.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {
constexpr std::string_view RetiredWord = "retired:";

// Because '\r' is a blank, a keyword at the end of a line that kept its carriage return is still
// recognized.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// May return text.size(), so callers compare before they index.
std::size_t SkipBlanks(std::string_view text, std::size_t at) {
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    return at;
}

// A name and where its text ends (behind the closing quote of a quoted one).
struct NameAt {
    std::string_view m_strName;
    std::size_t m_nEnd;
};

// The name at `at`: in double quotes, or bare up to a blank or "=". Nothing
// for a quote that is not closed.
std::optional<NameAt> ReadName(std::string_view text, std::size_t at) {
    if (at < text.size() && text[at] == '"') {
        const std::size_t close = text.find('"', at + 1);
        if (close == std::string_view::npos)
            return std::nullopt;
        return NameAt{text.substr(at + 1, close - at - 1), close + 1};
    }
    std::size_t end = at;
    while (end < text.size() && !IsBlank(text[end]) && text[end] != '=')
        ++end;
    return NameAt{text.substr(at, end - at), end};
}

constexpr std::array<std::pair<std::string_view, ExportKeyword>, 5> Keywords = {{
    {"NONAME", ExportKeyword::NoName},
    {"DATA", ExportKeyword::Data},
    {"PRIVATE", ExportKeyword::Private},
    {"CONSTANT", ExportKeyword::Constant},
    {"RESIDENTNAME", ExportKeyword::ResidentName},
}};

// The statements of a .DEF file that begin a line of their own, EXPORTS
// aside (keywords are upper case, as the linkers read them).
constexpr std::array<std::string_view, 17> Statements = {
    "APPLOADER", "CODE",     "DATA",      "DESCRIPTION", "EXETYPE",  "HEAPSIZE",
    "IMPORTS",   "LIBRARY",  "NAME",      "OLD",         "PROTMODE", "REALMODE",
    "SECTIONS",  "SEGMENTS", "STACKSIZE", "STUB",        "VERSION",
};

// Matches whole words in exact case and passes over all others, such as the ordinal itself.
std::uint8_t KeywordsIn(std::string_view text) {
    std::uint8_t found = 0;
    for (std::size_t at = SkipBlanks(text, 0); at < text.size(); at = SkipBlanks(text, at)) {
        const std::size_t start = at;
        while (at < text.size() && !IsBlank(text[at]))
            ++at;
        const std::string_view word = text.substr(start, at - start);
        for (const auto& [keyword, bit] : Keywords)
            if (word == keyword)
                found |= static_cast<std::uint8_t>(bit);
    }
    return found;
}

// The export in `text` from `at` on: its name, the internal name after "=",
// and the ordinal behind them.
std::optional<CReferenceLineView> ReadExport(std::string_view text, std::size_t at) {
    const std::optional<NameAt> name = ReadName(text, SkipBlanks(text, at));
    if (!name || name->m_strName.empty())
        return std::nullopt;
    CReferenceLineView line;
    std::size_t end = name->m_nEnd;
    if (const std::size_t sign = SkipBlanks(text, end); sign < text.size() && text[sign] == '=') {
        end = sign + 1;
        const std::optional<NameAt> internal = ReadName(text, SkipBlanks(text, end));
        // In `foo= @7` the word after "=" is the ordinal, not an internal name; `end` then stays
        // just behind "=", so that "@7" is still found below.
        if (internal && !internal->m_strName.empty() && !IsOrdinalWord(internal->m_strName)) {
            line.m_strInternal = internal->m_strName;
            end = internal->m_nEnd;
        }
    }
    // The ring search reads the number after the first "@" behind the name
    // and its blank: the same "@" as here.
    const SignedNumber number = OrdinalAfterSign(text, end);
    const auto ordinal = static_cast<settings::Ordinal>(number.m_nValue);
    if (number.m_nSign == std::string_view::npos || ordinal == 0)
        return std::nullopt;
    line.m_strName = name->m_strName;
    line.m_nOrdinal = ordinal;
    // Starts behind the names, so an export that is itself called PRIVATE does not get that
    // keyword from its name.
    line.m_nKeywords = KeywordsIn(text.substr(end));
    return line;
}

std::optional<CReferenceLine> AsValue(const std::optional<CReferenceLineView>& view) {
    if (!view)
        return std::nullopt;
    return CReferenceLine{std::string(view->m_strName), std::string(view->m_strInternal),
                          view->m_nOrdinal, view->m_nKeywords};
}

// Tests for the characters that end a bare name in ReadName; without quotes such a name would be
// read back cut short.
bool NeedsQuotes(std::string_view name) {
    return std::any_of(name.begin(), name.end(), [](char c) { return IsBlank(c) || c == '='; });
}
} // namespace

std::string_view CutComment(std::string_view line) {
    return line.substr(0, line.find(';'));
}

// Accepts "@5", "@-5" and "@12x", since only the first digit is checked. "@" alone and "@foo@4"
// are refused and can be names.
bool IsOrdinalWord(std::string_view word) {
    if (word.size() < 2 || word[0] != '@')
        return false;
    const std::size_t digit = word[1] == '-' || word[1] == '+' ? 2 : 1;
    return digit < word.size() && IsDigit(word[digit]);
}

std::optional<CReferenceLineView> ReadExportLineView(std::string_view line) {
    const std::string_view text = CutComment(line);
    const std::size_t at = SkipBlanks(text, 0);
    // A quoted word is never a statement: `"DATA" @4` exports DATA. This test also makes `first`
    // certain to hold a value, as ReadName fails only on an open quote.
    if (at < text.size() && text[at] != '"') {
        const std::optional<NameAt> first = ReadName(text, at);
        if (first->m_strName == "EXPORTS")
            return ReadExport(text, first->m_nEnd);
        if (std::find(Statements.begin(), Statements.end(), first->m_strName) != Statements.end())
            return std::nullopt;
    }
    return ReadExport(text, at);
}

std::optional<CReferenceLine> ReadExportLine(std::string_view line) {
    return AsValue(ReadExportLineView(line));
}

// The ";" must be the very first character, and a blank must follow the marker. In ";  retired:
// foo @12" the marker starts at 2 of the text behind ";", and the export is read from 10 on.
std::optional<CReferenceLineView> ReadRetiredLineView(std::string_view line) {
    if (line.empty() || line.front() != ';')
        return std::nullopt;
    const std::string_view text = CutComment(line.substr(1));
    const std::size_t at = SkipBlanks(text, 0);
    const std::size_t after = at + RetiredWord.size();
    if (text.substr(at, RetiredWord.size()) != RetiredWord || after >= text.size() ||
        !IsBlank(text[after]))
        return std::nullopt;
    std::optional<CReferenceLineView> retired = ReadExport(text, after);
    if (retired) {
        // Only the name and ordinal of a retired export count, the two things that RetiredLineText
        // writes.
        retired->m_strInternal = {};
        retired->m_nKeywords = 0;
    }
    return retired;
}

std::optional<CReferenceLine> ReadRetiredLine(std::string_view line) {
    return AsValue(ReadRetiredLineView(line));
}

std::string RetiredLineText(std::string_view name, settings::Ordinal ordinal) {
    std::string text = ";  ";
    text += RetiredWord;
    text += ' ';
    if (NeedsQuotes(name)) {
        text += '"';
        text += name;
        text += '"';
    } else {
        text += name;
    }
    text += " @";
    text += std::to_string(ordinal);
    return text;
}
