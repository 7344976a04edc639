#include "exports/NameDef.h"

#include "unmangle/borland/BorlandUnmangler.h"
#include "unmangle/ms/MsUnmangler.h"
#include "unmangle/mscurrent/MsCurrentUnmangler.h"

#include <charconv>
#include <cstring>

IMPLEMENT_RUNTIME_CLASS(CNameDef, CObject);

namespace {
// The characters before the first NUL, at most `count` of them.
std::string_view UpToNul(const char* text, int count) {
    if (text == nullptr || count <= 0)
        return {};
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
    if (!name.empty() && name.front() == '_' && name.find('@') == std::string_view::npos)
        name.remove_prefix(1);
    return name;
}

std::string_view CNameDef::Win32KeyName(std::string_view name) {
    const std::string_view win32 = Win32Name(name);
    return name.size() > 1 && win32.size() != name.size() ? win32 : std::string_view();
}

namespace {
char* Copy(char* at, std::string_view text) {
    std::memcpy(at, text.data(), text.size());
    return at + text.size();
}
} // namespace

char* CNameDef::CopyExportText(char* at, bool win32) const {
    at = Copy(at, win32 ? Win32Name(m_strName) : m_strName);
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
