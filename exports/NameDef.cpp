#include "exports/NameDef.h"

#include "exports/DefWriter.h"
#include "platform/CharClass.h"
#include "unmangle/borland/BorlandUnmangler.h"
#include "unmangle/ms/MsUnmangler.h"
#include "unmangle/mscurrent/MsCurrentUnmangler.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>

IMPLEMENT_RUNTIME_CLASS(CNameDef, CObject);

namespace {
// The characters before the first NUL, at most `count` of them.
std::string_view UpToNul(const char* text, int count) {
    if (text == nullptr || count <= 0)
        return {};
    // The search stops at `count`, so the text needs no NUL; "ab\0cd" with count 5 gives "ab".
    const auto* nul =
        static_cast<const char*>(std::memchr(text, '\0', static_cast<std::size_t>(count)));
    return std::string_view(text, nul != nullptr ? static_cast<std::size_t>(nul - text)
                                                 : static_cast<std::size_t>(count));
}
} // namespace

CNameDef::CNameDef(const char* text, int count) {
    SetName(text, count);
}

CNameDef::CNameDef(std::pmr::memory_resource* arena) : m_pTexts(arena) {}

CNameDef::CNameDef(const char* text, int count, std::pmr::memory_resource* arena)
    : m_pTexts(arena) {
    SetName(text, count);
}

CNameDef::~CNameDef() {
    DropOwnText();
}

void CNameDef::DropOwnText() {
    if (m_bOwnsText)
        m_pTexts->deallocate(const_cast<char*>(m_strName.data()), m_strName.size(), 1);
    m_bOwnsText = false;
}

void CNameDef::SetName(std::string_view name) {
    if (name.empty()) {
        SetSharedName({});
        return;
    }
    auto* text = static_cast<char*>(m_pTexts->allocate(name.size(), 1));
    std::memcpy(text, name.data(), name.size());
    DropOwnText();
    m_strName = std::string_view(text, name.size());
    m_bOwnsText = true;
}

void CNameDef::SetName(const char* text, int count) {
    SetName(UpToNul(text, count));
}

void CNameDef::SetSharedName(std::string_view kept) {
    DropOwnText();
    m_strName = kept.empty() ? std::string_view("") : kept;
}

bool CNameDef::IsTooLong() const {
    return m_strName.size() > static_cast<std::size_t>(MaxNameLength);
}

std::string_view CNameDef::Win32Name(std::string_view name) {
    // "_Foo" gives "Foo" and "__Foo" gives "_Foo", but "_Foo@8" stays whole. The result points
    // into the caller's text.
    if (!name.empty() && name.front() == '_' && name.find('@') == std::string_view::npos)
        name.remove_prefix(1);
    return name;
}

std::string_view CNameDef::Win32KeyName(std::string_view name) {
    const std::string_view win32 = Win32Name(name);
    return name.size() > 1 && win32.size() != name.size() ? win32 : std::string_view();
}

namespace {
// The words that one of the .DEF readers takes for a keyword at the start of
// an export line, as found by trying lld-link and llvm-dlltool of LLVM 14
// (the first eleven) and GNU dlltool and ld of binutils 2.40 (the rest);
// all four take the name when it stands in double quotes. Case matters:
// "Data" and "code" are names to all of them.
constexpr std::string_view Keywords[] = {
    "BASE", "CONSTANT", "DATA", "EXPORTS", "HEAPSIZE", "LIBRARY", "NAME", "NONAME", "PRIVATE",
    "STACKSIZE", "VERSION",
    // GNU dlltool
    "CODE", "DESCRIPTION", "EXECUTE", "IMPORTS", "INITGLOBAL", "INITINSTANCE", "MULTIPLE",
    "NONSHARED", "READ", "SECTIONS", "SHARED", "SINGLE", "TERMGLOBAL", "TERMINSTANCE", "WRITE",
    // GNU ld
    "DIRECTIVE", "SEGMENTS", "constant", "data", "noname", "private"};

bool IsKeyword(std::string_view name) {
    // Every keyword has 4 to 12 letters.
    if (name.size() < 4 || name.size() > 12 || !charclass::IsLetter(name.front()))
        return false;
    return std::find(std::begin(Keywords), std::end(Keywords), name) != std::end(Keywords);
}

// A name holding a marker's text would make its export line a marker line:
// the next run under /M would read the modules as header, or stop there.
bool HoldsMarker(std::string_view name) {
    return name.find(BeginMarker) != std::string_view::npos ||
           name.find(EndMarker) != std::string_view::npos;
}

// What each byte asks of a written name, as bits: all of a name's bytes are
// looked at without a branch, since every name of a run passes here.
enum : std::uint8_t { NeedsQuotes = 1, HoldsDoubleQuote = 2, Breaks = 4, HoldsColon = 8 };
constexpr std::array<std::uint8_t, 256> ByteDemands = [] {
    std::array<std::uint8_t, 256> demands{};
    for (int byte = 0; byte <= 0x20; ++byte)
        demands[byte] = Breaks;
    demands[0x7F] = Breaks;
    // The linkers take a ";" in quotes, but the reading back of /M and /R
    // begins a comment there and would lose the line's ordinal.
    demands[';'] = Breaks;
    demands['='] = NeedsQuotes;
    demands[','] = NeedsQuotes;
    demands['"'] = HoldsDoubleQuote;
    // Both marker texts hold one.
    demands[':'] = HoldsColon;
    return demands;
}();
} // namespace

CNameDef::WrittenForm CNameDef::FormOf(std::string_view written) {
    // A leading double quote opens a quoted name that the line does not close.
    if (written.empty() || written.front() == '"')
        return WrittenForm::Unwritable;
    std::uint8_t demands = 0;
    for (const char c : written)
        demands |= ByteDemands[static_cast<unsigned char>(c)];
    if ((demands & Breaks) != 0 || ((demands & HoldsColon) != 0 && HoldsMarker(written)))
        return WrittenForm::Unwritable;
    const bool quote = (demands & NeedsQuotes) != 0 || IsKeyword(written);
    // The readers know no escape for a double quote inside quotes.
    if (quote && (demands & HoldsDoubleQuote) != 0)
        return WrittenForm::Unwritable;
    return quote ? WrittenForm::Quoted : WrittenForm::Bare;
}

namespace {
char* Copy(char* at, std::string_view text) {
    std::memcpy(at, text.data(), text.size());
    return at + text.size();
}
} // namespace

char* CNameDef::CopyExportText(char* at, bool win32) const {
    const std::string_view name = win32 ? Win32Name(m_strName) : m_strName;
    if (m_bQuoted) {
        *at++ = '"';
        at = Copy(at, name);
        *at++ = '"';
    } else {
        at = Copy(at, name);
    }
    if (m_nOrdinal != 0) {
        at = Copy(at, " @");
        at = std::to_chars(at, at + 10, m_nOrdinal).ptr;
        at = Copy(at, " NONAME");
    }
    if (m_bData)
        at = Copy(at, " DATA");
    return at;
}

namespace {
std::string ExportText(const CNameDef& entry, bool win32) {
    std::string text(entry.GetName().size() + CNameDef::ExportTextExtra, '\0');
    // Name "Foo" with ordinal 5 gets 28 characters, fills 13 with "Foo @5 NONAME" and is cut to
    // those.
    text.resize(static_cast<std::size_t>(entry.CopyExportText(text.data(), win32) - text.data()));
    return text;
}
} // namespace

std::string CNameDef::GetExportText16() const {
    return ExportText(*this, false);
}

std::string CNameDef::GetExportText32() const {
    return ExportText(*this, true);
}

std::string CNameDef::GetUnmangledText() const {
    std::string text = UnmangleMicrosoftName(m_strName);
    if (text.empty())
        text = UnmangleBorlandName(m_strName);
    if (text.empty())
        text.append("not unmangle-able: ").append(m_strName);
    return text;
}

std::string CNameDef::GetTodayText() const {
    if (m_strName.starts_with('?'))
        return UnmangleMicrosoftCurrentName(m_strName);
    return UnmangleBorlandName(m_strName);
}
