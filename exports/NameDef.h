// One export entry: a public name found in a source file and its ordinal.
#pragma once

#include "platform/Object.h"
#include "settings/BuildSettings.h"

#include <memory_resource>
#include <string>
#include <string_view>

class CNameDef : public CObject {
    DECLARE_RUNTIME_CLASS(CNameDef)

public:
    // The longest name accepted without a diagnostic; the reader that names
    // an entry with a longer name reports error 4096 (the entry keeps the
    // whole name).
    static constexpr int MaxNameLength = 127;

    CNameDef() = default;
    // Name from at most `count` characters, ending early at a NUL.
    CNameDef(const char* text, int count);
    // The same, with the name's text kept in `arena` (a reader's entry list),
    // which outlives the entry and gives memory back only as a whole.
    explicit CNameDef(std::pmr::memory_resource* arena);
    CNameDef(const char* text, int count, std::pmr::memory_resource* arena);
    CNameDef(const CNameDef&) = delete;
    CNameDef& operator=(const CNameDef&) = delete;
    ~CNameDef() override;

    // Replace the name with a copy of the characters.
    void SetName(std::string_view name);
    void SetName(const char* text, int count);
    // Takes `kept` as the name without a copy: entries whose names are the
    // same bytes of one string table share them. The bytes must stay in
    // place as long as the entry (the reader keeps them in its entry list's
    // arena).
    void SetSharedName(std::string_view kept);
    std::string_view GetName() const { return m_strName; }
    // Whether the name is longer than MaxNameLength.
    bool IsTooLong() const;

    int HasOrdinal() const { return m_nOrdinal != 0 ? 1 : 0; }
    settings::Ordinal GetOrdinal() const { return m_nOrdinal; }
    void SetOrdinal(settings::Ordinal value) { m_nOrdinal = value; }

    // A data export (not code) gets DATA on its line; only today's rules
    // mark entries.
    void SetData(bool data) { m_bData = data; }
    bool IsData() const { return m_bData; }
    // A name that the .DEF readers would misread bare is written in double
    // quotes; only today's rules quote (WrittenForm says which names).
    void SetQuoted(bool quoted) { m_bQuoted = quoted; }
    bool IsQuoted() const { return m_bQuoted; }

    // The export texts for Win16 and Win32 as strings, for the tests; the
    // writer uses CopyExportText.
    std::string GetExportText16() const;
    std::string GetExportText32() const;
    // The most characters that an export text adds to the name: two quotes
    // and " @4294967295 NONAME DATA".
    static constexpr std::size_t ExportTextExtra = 27;
    // Writes the export text for the target at `at`, which has room for the
    // name and ExportTextExtra more characters; gives the text's end. The
    // writer formats straight into its buffer this way.
    char* CopyExportText(char* at, bool win32) const;

    // The readable declaration of the name by the Microsoft scheme, else by
    // the Borland scheme, else "not unmangle-able: " and the name.
    std::string GetUnmangledText() const;
    // The readable text as today's tools write it: a name beginning "?"
    // from the decoder of the current Microsoft scheme, any other from the
    // Borland decoder; empty when it does not decode.
    std::string GetTodayText() const;

    // The name as a Win32 export line writes it: without its leading "_"
    // when it begins with one and holds no "@".
    static std::string_view Win32Name(std::string_view name);
    // The name's Win32 form when the reference search has it as a key of its
    // own besides the name's (a name of two or more characters whose Win32
    // form drops the "_"), else empty.
    static std::string_view Win32KeyName(std::string_view name);

    // How a written name can stand in an export line that lld-link,
    // llvm-dlltool, GNU dlltool and GNU ld all read as that one name: bare;
    // in double quotes (a keyword of one of their .DEF readers, or a name
    // holding "=" or ","); or not at all: an empty name, or one holding a
    // blank, a tab, another control character or a ";" (which only damaged
    // objects hold, and which the reading back of /M and /R would cut), one
    // that begins with a double quote, or one that holds a double quote and
    // needs quotes around it.
    enum class WrittenForm { Bare, Quoted, Unwritable };
    static WrittenForm FormOf(std::string_view written);

private:
    // Gives back the name's text when the entry made it.
    void DropOwnText();

    // The name's bytes: made by the entry in m_pTexts (m_bOwnsText), or
    // kept by its reader. An empty name views an empty literal, so that its
    // data is never null (the writers copy names with memcpy).
    std::string_view m_strName = "";
    std::pmr::memory_resource* m_pTexts = std::pmr::new_delete_resource();
    settings::Ordinal m_nOrdinal = 0;
    bool m_bData = false;
    bool m_bQuoted = false;
    bool m_bOwnsText = false;
};
