// One reading of a line of a reference file: the .DEF files this program
// writes, the same edited by hand, and those of other tools. Everything from
// a line's first ";" on is a comment. An export line names its export, bare
// or in double quotes, maybe followed by "=" and an internal name, and holds
// an ordinal: the number after the first "@" behind the name (and the
// internal name), so that words between them, as in "name note @41", are
// passed over. Blanks are spaces, tabs and stray carriage returns. The words
// after the name that are keywords (NONAME, DATA ...) are noted. A line
// whose first word is a statement of a .DEF file other than EXPORTS
// (LIBRARY, HEAPSIZE, DATA ...) is no export line; after EXPORTS the rest of
// the line is read as one.
//
// The ring search of the reference reads a line the same way where it finds
// a name followed by a blank at the line's start: the ordinal it finds there
// is the line's.
//
// A retired line, written for an export whose name left the sources so that
// its ordinal is never given again, is a comment to every linker:
// ";  retired: name @282", with ";" in the line's first column.
#pragma once

#include "settings/BuildSettings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class ExportKeyword : std::uint8_t {
    NoName = 1,
    Data = 2,
    Private = 4,
    Constant = 8,
    ResidentName = 16,
};

// What one export line holds, its names as texts of type Text: views into
// the line read (CReferenceLineView), or values that refer to nothing
// (CReferenceLine).
template <class Text> struct CReferenceLineOf {
    Text m_strName;     // without its quotes
    Text m_strInternal; // the name after "=", else empty
    settings::Ordinal m_nOrdinal = 0;
    std::uint8_t m_nKeywords = 0; // ExportKeyword bits

    bool Has(ExportKeyword keyword) const {
        return (m_nKeywords & static_cast<std::uint8_t>(keyword)) != 0;
    }
};
using CReferenceLineView = CReferenceLineOf<std::string_view>;
using CReferenceLine = CReferenceLineOf<std::string>;

// The part of a reference line that is read: the text before its first ";".
std::string_view CutComment(std::string_view line);
// A word that gives an ordinal where a name would stand: "@" and a digit,
// maybe with a sign between ("@12", "@-1").
bool IsOrdinalWord(std::string_view word);

// The export that a line holds, if it is an export line with an ordinal
// (one that is not 0); the view's names lie in `line`.
std::optional<CReferenceLineView> ReadExportLineView(std::string_view line);
std::optional<CReferenceLine> ReadExportLine(std::string_view line);
// The name and ordinal of a retired line, if the line is one.
std::optional<CReferenceLineView> ReadRetiredLineView(std::string_view line);
std::optional<CReferenceLine> ReadRetiredLine(std::string_view line);
// The retired line of an export, without its line end; ReadRetiredLine
// reads the name and the ordinal back.
std::string RetiredLineText(std::string_view name, settings::Ordinal ordinal);
