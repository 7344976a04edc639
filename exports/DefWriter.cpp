/*
 * Builds and recognises small pieces of .DEF text: module headings, the library name and one-line
 * comments. ModuleHeading and HeadingModule share Rule and Spacer and are inverses, so a change to
 * the layout of one must be made in the other.
 */
#include "exports/DefWriter.h"

#include "platform/CharClass.h"
#include "platform/UpperCase.h"

namespace {
constexpr std::string_view Rule = "----------------";
constexpr std::string_view Spacer = "  ";
} // namespace

std::string ModuleHeading(std::string_view module) {
    std::string heading;
    heading.reserve(1 + 2 * (Rule.size() + Spacer.size()) + module.size());
    heading += ';';
    heading += Rule;
    heading += Spacer;
    heading += module;
    heading += Spacer;
    heading += Rule;
    return heading;
}

std::optional<std::string_view> HeadingModule(std::string_view line) {
    // With a rule of 16 and a spacer of 2, edge is 19. The ';' stands only on the left, so the
    // shortest heading has 2 * 19 - 1 = 37 characters.
    const std::size_t edge = 1 + Rule.size() + Spacer.size();
    if (line.size() < 2 * edge - 1 || line.front() != ';' || !line.ends_with(Rule) ||
        line.substr(1, Rule.size()) != Rule ||
        line.substr(1 + Rule.size(), Spacer.size()) != Spacer ||
        line.substr(line.size() - edge + 1, Spacer.size()) != Spacer)
        return std::nullopt;
    // A line of 42 characters gives the 5 from position 19. The view points into the caller's
    // line.
    return line.substr(edge, line.size() - 2 * edge + 1);
}

std::string LibraryName(std::string_view outputFile) {
    // Only a letter and a colon at the very start name a drive; a colon
    // anywhere else belongs to the name.
    if (outputFile.size() >= 2 && charclass::IsLetter(outputFile[0]) && outputFile[1] == ':')
        outputFile.remove_prefix(2);
    const std::size_t cut = outputFile.find_last_of("\\/");
    std::string_view base = cut == std::string_view::npos ? outputFile : outputFile.substr(cut + 1);
    const std::size_t dot = base.rfind('.');
    if (dot != std::string_view::npos)
        base = base.substr(0, dot);
    // The cut to 255 comes after the extension is gone: "C:\out\my.lib.dll" gives "MY.LIB".
    return ToUpper(base.substr(0, 255));
}

std::string EscapeLineBreaks(std::string text) {
    // Two plain searches: find_first_of tests each character against the set.
    if (text.find('\n') == std::string::npos && text.find('\r') == std::string::npos)
        return text;
    std::string escaped;
    escaped.reserve(text.size() + 8);
    for (const char c : text) {
        if (c == '\n')
            escaped += "\\n";
        else if (c == '\r')
            escaped += "\\r";
        else
            escaped += c;
    }
    return escaped;
}
