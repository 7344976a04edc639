#include "exports/NameDef.h"

#include "app/Diagnostics.h"
#include "objfile/ObjectFile.h"
#include "platform/Arena.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// What the reader that names `entry` reports about its name, as printed.
std::string NamingReport(const CNameDef& entry) {
    // A new list for each call keeps reports of other entries out of the result; with nothing to
    // report the text is empty.
    CDiagnosticList diagnostics;
    ReportLongName(entry, diagnostics);
    std::string text;
    for (const CDiagnostic& diagnostic : diagnostics.Get())
        text += DiagnosticText(diagnostic);
    return text;
}

// The 32-bit text drops one leading underscore, so "__imp_x" becomes "_imp_x" and "_" leaves an
// empty name, but "_DllMain@12" keeps its own.
TEST(NameDef, ExportTextsForBothTargets) {
    struct Case {
        const char* name;
        // Zero means no ordinal, and then both the number and NONAME are left out.
        settings::Ordinal ordinal;
        const char* win16;
        const char* win32;
        bool data = false; // marked by today's rules
    } cases[] = {
        {"?Create@CMyWnd@@QAEHXZ", 12, "?Create@CMyWnd@@QAEHXZ @12 NONAME",
         "?Create@CMyWnd@@QAEHXZ @12 NONAME"},
        {"_main", 7, "_main @7 NONAME", "main @7 NONAME"},
        {"_DllMain@12", 7, "_DllMain@12 @7 NONAME", "_DllMain@12 @7 NONAME"},
        {"__imp_x", 0, "__imp_x", "_imp_x"},
        {"_", 3, "_ @3 NONAME", " @3 NONAME"},
        {"f", 4294967295u, "f @4294967295 NONAME", "f @4294967295 NONAME"},
        {"counter", 2, "counter @2 NONAME DATA", "counter @2 NONAME DATA", true},
        {"_counter", 2, "_counter @2 NONAME DATA", "counter @2 NONAME DATA", true},
        {"??_7Square@@6B@", 0, "??_7Square@@6B@ DATA", "??_7Square@@6B@ DATA", true},
        {"f", 4294967295u, "f @4294967295 NONAME DATA", "f @4294967295 NONAME DATA", true},
    };
    for (const Case& c : cases) {
        CNameDef entry(c.name, static_cast<int>(std::string(c.name).size()));
        entry.SetOrdinal(c.ordinal);
        EXPECT_FALSE(entry.IsData()) << "entries start as code";
        entry.SetData(c.data);
        EXPECT_EQ(entry.IsData(), c.data);
        EXPECT_EQ(entry.GetExportText16(), c.win16);
        EXPECT_EQ(entry.GetExportText32(), c.win32);
        EXPECT_EQ(entry.GetName(), c.name) << "the stored name never changes";
        // The text fits the room the writers claim for it.
        EXPECT_LE(entry.GetExportText16().size(),
                  entry.GetName().size() + CNameDef::ExportTextExtra);
    }
}

// What lld-link, llvm-dlltool, GNU dlltool and GNU ld make of an export line
// of each name decided the form (README, "What to know about the export
// lines").
TEST(NameDef, WrittenFormOfEachKindOfName) {
    using Form = CNameDef::WrittenForm;
    struct Case {
        std::string written;
        Form form;
    } cases[] = {
        {"plain", Form::Bare},
        {"?f@@YAXXZ", Form::Bare},
        {"_sub@8", Form::Bare},
        {"@mul@8", Form::Bare},
        {"my.value", Form::Bare},
        {"apo'st", Form::Bare},
        {"caf\xE9", Form::Bare},
        {"a\"b", Form::Bare}, // LLVM's readers take it bare
        // Keywords, as the readers spell them, and words that are not.
        {"DATA", Form::Quoted},
        {"EXPORTS", Form::Quoted},
        {"NONAME", Form::Quoted},
        {"BASE", Form::Quoted},
        {"VERSION", Form::Quoted},
        {"CODE", Form::Quoted},
        {"SECTIONS", Form::Quoted},
        {"DESCRIPTION", Form::Quoted},
        {"TERMINSTANCE", Form::Quoted},
        {"SEGMENTS", Form::Quoted},
        {"data", Form::Quoted},
        {"private", Form::Quoted},
        {"Data", Form::Bare},
        {"code", Form::Bare},
        {"EXETYPE", Form::Bare},
        {"DATA2", Form::Bare},
        {"DAT", Form::Bare},
        {"eq=ual", Form::Quoted},
        {"==", Form::Quoted},
        {"com,ma", Form::Quoted},
        // No line holds these.
        {"", Form::Unwritable},
        {"has blank@@", Form::Unwritable},
        {"tab\tname", Form::Unwritable},
        {"ctl\x01", Form::Unwritable},
        {"\x1F", Form::Unwritable},
        {"del\x7F", Form::Unwritable},
        {"line\nfeed", Form::Unwritable},
        {"semi;colon", Form::Unwritable},
        {"\"quoted", Form::Unwritable},
        {"a\"b,c", Form::Unwritable},
        // A marker's text would make the line a marker line.
        {"x_ORDSMITH_BEGIN:", Form::Unwritable},
        {"ORDSMITH_BEGIN:", Form::Unwritable},
        {"a:ORDSMITH_END", Form::Unwritable},
        {"ORDSMITH_BEGIN", Form::Bare},
        {"std::size", Form::Bare},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CNameDef::FormOf(c.written), c.form) << "'" << c.written << "'";
}

TEST(NameDef, QuotedExportTexts) {
    struct Case {
        const char* name;
        settings::Ordinal ordinal;
        bool data;
        const char* win16;
        const char* win32;
    } cases[] = {
        {"DATA", 41, false, "\"DATA\" @41 NONAME", "\"DATA\" @41 NONAME"},
        {"_DATA", 2, true, "\"_DATA\" @2 NONAME DATA", "\"DATA\" @2 NONAME DATA"},
        {"f", 4294967295u, true, "\"f\" @4294967295 NONAME DATA", "\"f\" @4294967295 NONAME DATA"},
        {"EXPORTS", 0, false, "\"EXPORTS\"", "\"EXPORTS\""},
    };
    for (const Case& c : cases) {
        CNameDef entry(c.name, static_cast<int>(std::string(c.name).size()));
        EXPECT_FALSE(entry.IsQuoted()) << "entries start bare";
        entry.SetOrdinal(c.ordinal);
        entry.SetData(c.data);
        entry.SetQuoted(true);
        EXPECT_EQ(entry.GetExportText16(), c.win16);
        EXPECT_EQ(entry.GetExportText32(), c.win32);
        EXPECT_EQ(entry.GetName(), c.name);
        EXPECT_LE(entry.GetExportText16().size(),
                  entry.GetName().size() + CNameDef::ExportTextExtra);
    }
}

// The length is an upper limit: reading stops at the first NUL or after that many characters, so
// an eight-byte field filled to the end needs no terminator.
TEST(NameDef, NamesFromCharactersEndAtNul) {
    CNameDef padded("_foo\0\0\0\0", 8);
    EXPECT_EQ(padded.GetName(), "_foo");
    CNameDef full("abcdefghXYZ", 8);
    EXPECT_EQ(full.GetName(), "abcdefgh");
    CNameDef entry;
    entry.SetName("x\0y", 3);
    EXPECT_EQ(entry.GetName(), "x");
    EXPECT_EQ(entry.HasOrdinal(), 0);
}

// SetName keeps a copy of its own, in the entry or in the arena it is given,
// whatever becomes of the characters; SetSharedName keeps the very bytes. An
// empty name still has an address.
TEST(NameDef, NamesAreCopiedUnlessShared) {
    CArena arena;
    CNameDef alone, inArena(&arena);
    for (CNameDef* entry : {&alone, &inArena}) {
        std::string text = "?first@@YAXXZ";
        entry->SetName(text);
        text.assign("?other@@YAXXZ");
        EXPECT_EQ(entry->GetName(), "?first@@YAXXZ");
        entry->SetName(entry->GetName().substr(1)); // its own name, replaced
        EXPECT_EQ(entry->GetName(), "first@@YAXXZ");
        entry->SetSharedName(text);
        EXPECT_EQ(entry->GetName().data(), text.data());
        for (const bool shared : {false, true}) {
            if (shared)
                entry->SetSharedName({});
            else
                entry->SetName("", 0);
            EXPECT_EQ(entry->GetName(), "");
            // The writers copy names with memcpy, which takes no null.
            EXPECT_NE(entry->GetName().data(), nullptr);
        }
    }
}

TEST(NameDef, LongNamesAreReportedAndKeptWhole) {
    // The two lengths sit on either side of the limit: 127 passes silently, 128 is reported.
    const std::string ok(127, 'a'), tooLong(128, 'b');
    CNameDef first(ok.data(), 127);
    std::string out = NamingReport(first);
    EXPECT_EQ(out.find("e4096"), std::string::npos);

    CNameDef second;
    second.SetName(tooLong);
    out = NamingReport(second);
    EXPECT_NE(
        out.find("Error e4096: Exported name greater than 127 characters\n" + tooLong + "\n\n"),
        std::string::npos);
    EXPECT_EQ(second.GetName(), tooLong);
}

TEST(NameDef, FallbackReadableText) {
    CNameDef entry("_main", 5);
    EXPECT_EQ(entry.GetUnmangledText(), "not unmangle-able: _main");
}

} // namespace
