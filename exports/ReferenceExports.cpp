/*
 * Reads a reference file once, line by line, and turns lines made of a name, blanks and "@number"
 * into pairs of name and ordinal. The constructor hands each line to ParseLine, which keeps no
 * state, and collects the results in file order together with the running maximum.
 */
#include "exports/ReferenceExports.h"

#include "exports/DefWriter.h"
#include "platform/LineReader.h"
#include "platform/Number.h"

#include <algorithm>

namespace {
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view SkipBlanks(std::string_view text) {
    const auto first = std::find_if_not(text.begin(), text.end(), IsBlank);
    return text.substr(static_cast<std::size_t>(first - text.begin()));
}
} // namespace

// "Foo @ 12 ; x" gives Foo and 12. "Foo@12" gives nothing, since the "@" must begin a word of its
// own behind the name.
std::optional<CReferenceExports::Export> CReferenceExports::ParseLine(std::string_view line) {
    line = SkipBlanks(line.substr(0, line.find(';')));
    const auto wordEnd = std::find_if(line.begin(), line.end(), IsBlank);
    const std::string_view name = line.substr(0, static_cast<std::size_t>(wordEnd - line.begin()));
    std::string_view rest = SkipBlanks(line.substr(name.size()));
    if (name.empty() || rest.empty() || rest.front() != '@')
        return std::nullopt;
    // As the ring search reads it, blanks may stand between "@" and the number.
    rest = SkipBlanks(rest.substr(1));
    if (rest.empty() || rest.front() < '0' || rest.front() > '9')
        return std::nullopt;
    const auto ordinal =
        static_cast<settings::Ordinal>(ReadNumber(rest, settings::SkipAllWhiteSpace));
    return Export{std::string(name), ordinal};
}

CReferenceExports::CReferenceExports(FilePtr file) {
    CLineReader reader(std::move(file));
    std::string_view line;
    std::string scratch;
    while (reader.ReadLineView(line, scratch)) {
        if (line.find(BeginMarker) != std::string_view::npos) {
            // A repeated marker clears the list again, so the last one decides; m_nHighest is left
            // alone.
            m_exports.clear();
            continue;
        }
        std::optional<Export> entry = ParseLine(line);
        if (!entry)
            continue;
        m_nHighest = std::max(m_nHighest, entry->m_nOrdinal);
        m_exports.push_back(std::move(*entry));
    }
}
