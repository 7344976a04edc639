// Every table: the texts of the decoder, and the same texts from
// llvm-undname where it is installed.
#include "McTestSupport.h"
#include "support/Tools.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Runs each family of cases as one parameterized test that compares the decoder's text with the
// table. Where MSCURRENT_REFERENCE_TOOL is defined, a second test sends the same names through
// llvm-undname in one batch, splits the output back into one text per name and holds those against
// the same table. Rows marked bReferenceDiffers must match the decoder but must not match the
// tool, so the table records both agreement and known disagreement.
class McFamilyTest : public testing::TestWithParam<McFamily> {};

} // namespace

// GoogleTest finds this overload through the namespace of its argument's type, so it must not move
// into the unnamed namespace around it. It makes failure messages show the family's name instead
// of the object's bytes.
void PrintTo(const McFamily& family, std::ostream* out) {
    *out << family.name;
}

namespace {

// The expectation in the loop is not fatal, so one run reports every failing row of the family,
// each with its name.
TEST_P(McFamilyTest, DecodesEveryCase) {
    for (const McCase& c : GetParam().cases)
        EXPECT_EQ(DecodeExactly(c.name), c.text) << "name: " << c.name;
}

#if defined(MSCURRENT_REFERENCE_TOOL)

// llvm-undname echoes each name, then writes its text and an empty line, or
// only an empty line when it does not decode the name.
std::vector<std::string> ReferenceTexts(const McFamily& family) {
    const std::span<const McCase> cases = family.cases;
    // The family's name is part of the file name, so families that run at the same time in
    // separate processes do not overwrite each other's input.
    const std::string path =
        testing::TempDir() + "mscurrent_" + std::string(family.name) + "_names.txt";
    {
        // The stream lives in a block of its own so that it is flushed and closed before the
        // command below reads the file. Without that, the tool could see a list that is cut short.
        std::ofstream names(path);
        for (const McCase& c : cases)
            names << c.name << '\n';
    }
    // The names reach the tool through standard input, so their "?", "$", "<" and "`" never meet
    // the shell; only the path does, in single quotes.
    const std::string command = "llvm-undname < '" + path + "' 2>/dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
    std::vector<std::string> lines;
    // Without a pipe the result stays empty, and the caller's size check turns that into a
    // failure.
    if (pipe == nullptr)
        return lines;
    std::string line;
    // The character is kept as an int so that EOF stays distinct from a byte 0xFF.
    for (int c = std::fgetc(pipe); c != EOF; c = std::fgetc(pipe)) {
        if (c != '\n') {
            line += static_cast<char>(c);
            continue;
        }
        // Empty lines are stored too, since they are what marks a name the tool did not decode.
        // Text after the last newline is not stored.
        lines.push_back(line);
        line.clear();
    }
    pclose(pipe);
    std::vector<std::string> texts;
    std::size_t at = 0;
    for (const McCase& c : cases) {
        // Each echoed name has to match the case it belongs to. At the first mismatch the loop
        // stops, so that later texts are not credited to the wrong names; the list then comes out
        // shorter than the cases, which the caller detects.
        if (at >= lines.size() || lines[at] != c.name)
            break;
        ++at;
        // The line after the echo decides how far to step. With the lines "?x@@3HA", "int x", "",
        // "?x@", "" the first case takes its text at 1 and moves on by 2 to 3; the second finds an
        // empty line at 4, stores "" and moves on by 1 to 5.
        const bool bDecoded = at < lines.size() && !lines[at].empty();
        texts.push_back(bDecoded ? lines[at] : "");
        at += bDecoded ? 2 : 1;
    }
    return texts;
}

TEST_P(McFamilyTest, AgreesWithLlvmUndname) {
    REQUIRE_TOOL("llvm-undname");
    const std::span<const McCase> cases = GetParam().cases;
    const std::vector<std::string> texts = ReferenceTexts(GetParam());
    // This has to stop the test, because the loop below uses one index for both lists and would
    // read past the end of a shorter one.
    ASSERT_EQ(texts.size(), cases.size()) << "llvm-undname's output was not understood";
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // A marked row fails as soon as the tool gives the table's text, so a mark cannot outlive
        // the difference it records.
        if (cases[i].bReferenceDiffers)
            EXPECT_NE(texts[i], cases[i].text) << "name: " << cases[i].name << " (now agrees)";
        else
            EXPECT_EQ(texts[i], cases[i].text) << "name: " << cases[i].name;
    }
}

#endif

// The family's name becomes the last part of the test's name. GoogleTest accepts only letters,
// digits and underscores there and needs each name to be unique, so a new family has to be named
// accordingly.
INSTANTIATE_TEST_SUITE_P(Tables, McFamilyTest, testing::ValuesIn(CaseFamilies()),
                         [](const testing::TestParamInfo<McFamily>& info) {
                             return std::string(info.param.name);
                         });

// The first character decides: "f@@YAXXZ" gives nothing, while the tables have "?f@@YAXXZ" as
// "void __cdecl f(void)". A lone "?" gets past that character but has no name behind it, and gives
// the same empty text.
TEST(McEntry, TakesOnlyNamesBeginningWithAQuestionMark) {
    EXPECT_EQ(DecodeExactly(""), "");
    EXPECT_EQ(DecodeExactly("f@@YAXXZ"), "");
    EXPECT_EQ(DecodeExactly("_f@@YAXXZ"), "");
    EXPECT_EQ(DecodeExactly("?"), "");
}

} // namespace
