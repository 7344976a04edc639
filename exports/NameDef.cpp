#include "exports/NameDef.h"

#include "app/Diagnostics.h"
#include "platform/Format.h"
#include "unmangle/borland/BorlandUnmangler.h"
#include "unmangle/ms/MsUnmangler.h"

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

CNameDef::CNameDef(const char* text, int count) : m_strName(UpToNul(text, count)) {
    CheckLength();
}

CNameDef::CNameDef(std::pmr::memory_resource* arena) : m_strName(arena) {}

CNameDef::CNameDef(const char* text, int count, std::pmr::memory_resource* arena)
    : m_strName(UpToNul(text, count), arena) {
    CheckLength();
}

void CNameDef::SetName(std::string_view name) {
    m_strName.assign(name);
    CheckLength();
}

void CNameDef::SetName(const char* text, int count) {
    m_strName.assign(UpToNul(text, count));
    CheckLength();
}

void CNameDef::CheckLength() const {
    if (m_strName.size() > static_cast<std::size_t>(MaxNameLength))
        Report(ErrNameTooLong, MaxNameLength, m_strName);
}

std::string_view CNameDef::Win32Name(std::string_view name) {
    if (!name.empty() && name.front() == '_' && name.find('@') == std::string_view::npos)
        name.remove_prefix(1);
    return name;
}

void CNameDef::AppendExportText(std::string& out, bool win32) const {
    out.append(win32 ? Win32Name(m_strName) : std::string_view(m_strName));
    if (m_nOrdinal != 0) {
        out.append(" @");
        AppendUnsigned(out, m_nOrdinal);
        out.append(" NONAME");
    }
}

std::string CNameDef::GetExportText16() const {
    std::string text;
    AppendExportText(text, false);
    return text;
}

std::string CNameDef::GetExportText32() const {
    std::string text;
    AppendExportText(text, true);
    return text;
}

std::string CNameDef::UnmangleMicrosoft() const {
    return UnmangleMicrosoftName(m_strName);
}

std::string CNameDef::UnmangleBorland() const {
    return UnmangleBorlandName(m_strName);
}

std::string CNameDef::GetUnmangledText() const {
    std::string text = UnmangleMicrosoft();
    if (text.empty())
        text = UnmangleBorland();
    if (text.empty())
        text.append("not unmangle-able: ").append(m_strName);
    return text;
}
