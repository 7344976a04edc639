/*
 * Checks the writer's string helpers on literal inputs: the library name made from an output
 * file's name, the escaping of line breaks in comments, and module headings written and read back.
 */
#include "exports/DefWriter.h"

#include <gtest/gtest.h>
#include <optional>
#include <string_view>

TEST(DefWriter, LibraryNameFromOutputFile) {
    struct Case {
        const char* file;
        const char* name;
    } cases[] = {
        {"MYLIB.DEF", "MYLIB"},
        {"c:\\dir\\my.lib.def", "MY.LIB"},
        {"out/sub/x.def", "X"},
        {"d:name", "NAME"},
        {"noext", "NOEXT"},
        {"dir.d/plain", "PLAIN"},
        // Only a letter and a colon at the start are a drive.
        {"c:x.def", "X"},
        {"c:\\dir\\x.def", "X"},
        {"ab:x.def", "AB:X"},
        {"AB:X.DEF", "AB:X"},
        {"dir/ab:x.def", "AB:X"},
        {"c:d:x.def", "D:X"},
        {"1:x.def", "1:X"},
        {":x.def", ":X"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LibraryName(c.file), c.name) << c.file;
    // Names stop at 255 characters: 300 letters and an extension come out as 255 capitals.
    EXPECT_EQ(LibraryName(std::string(300, 'a') + ".def"), std::string(255, 'A'));
}

TEST(DefWriter, CommentsStayOnOneLine) {
    EXPECT_EQ(EscapeLineBreaks("a\nb\rc"), "a\\nb\\rc");
    EXPECT_EQ(EscapeLineBreaks("plain"), "plain");
}

TEST(DefWriter, ModuleHeadingsAreReadBack) {
    EXPECT_EQ(ModuleHeading("MYLIB.OBJ"), ";----------------  MYLIB.OBJ  ----------------");
    // An empty module name must come back as a value holding empty text, since nullopt means that
    // the line is no heading.
    for (const char* module : {"MYLIB.OBJ", "", "A  B", "-", "x----------------"})
        EXPECT_EQ(HeadingModule(ModuleHeading(module)), std::optional<std::string_view>(module))
            << module;
    // Some of these lines miss the frame by a single dash or blank, so the reader has to match it
    // exactly.
    for (const char* line :
         {";----------------  X  ---------------", "----------------  X  ----------------",
          ";----------------  X ----------------", ";---------------- X  ----------------",
          "  ;----------------  X  ----------------", ";", ""})
        EXPECT_EQ(HeadingModule(line), std::nullopt) << line;
}
