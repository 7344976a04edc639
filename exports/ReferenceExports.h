// The export lines of a reference file, read in one pass: the ordinals that
// new names must stay above, and the names that had one. An export line is a
// line whose first word is followed by "@n" (a ";" begins a comment).
#pragma once

#include "build/BuildSettings.h"
#include "platform/InputFile.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CReferenceExports {
public:
    struct Export {
        std::string m_strName;
        settings::Ordinal m_nOrdinal;
    };

    // Reads the open file to its end.
    explicit CReferenceExports(FilePtr file);

    // The highest ordinal of any export line, the kept header's too; 0 when
    // there is none.
    settings::Ordinal Highest() const { return m_nHighest; }
    // The export lines after the header (the lines up to the one that holds
    // the begin marker, when one does), in file order: the exports that the
    // modules gave.
    const std::vector<Export>& ModuleExports() const { return m_exports; }

    // The export of one line (cut at its ";"), if it is an export line.
    static std::optional<Export> ParseLine(std::string_view line);

private:
    settings::Ordinal m_nHighest = 0;
    std::vector<Export> m_exports;
};
