// /V with and without today's rules over objects made by clang-cl: without
// /N the comments are those of the older Microsoft-scheme decoder, as
// before; with /N (or /Win64) they read as llvm-undname writes them, and a
// name it cannot read has no comment lines.
#include "CliHarness.h"
#include "support/CoffBuilder.h"
#include "support/Tools.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// The export lines' names, each with the comment above it ("" for none).
std::vector<std::pair<std::string, std::string>> CommentedNames(const std::string& def) {
    const std::vector<std::string> lines = Lines(def);
    std::vector<std::pair<std::string, std::string>> names;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.size() < 3 || line.compare(0, 2, "  ") != 0 || line[2] == ' ' || line[2] == ';')
            continue;
        const bool commented = i > 0 && lines[i - 1].starts_with("  ;  ");
        names.emplace_back(line.substr(2, line.find(' ', 2) - 2),
                           commented ? lines[i - 1].substr(5) : "");
    }
    return names;
}

// What llvm-undname makes of each name: its text, or "" when it fails.
std::vector<std::string> Undname(const std::vector<std::string>& names,
                                 const std::filesystem::path& folder) {
    std::string input;
    for (const std::string& name : names)
        input += name + "\n";
    WriteText(folder / "names.txt", input);
    const std::string command = "llvm-undname < '" + (folder / "names.txt").string() + "' > '" +
                                (folder / "texts.txt").string() + "' 2>/dev/null";
    static_cast<void>(std::system(command.c_str()));
    // Each name gives its line, then its text and an empty line, or only
    // the empty line when it does not decode (the error goes to stderr).
    const std::vector<std::string> lines = Lines(ReadText(folder / "texts.txt"));
    std::vector<std::string> texts;
    for (std::size_t i = 1; i < lines.size(); i += 2) {
        texts.push_back(lines[i]);
        if (!lines[i].empty())
            ++i;
    }
    return texts;
}

struct Source {
    const char* m_pFolder;
    const char* m_pObject;
};

// Without today's rules, the text stays byte for byte as it was.
TEST(TodayComments, WithoutTodaysRulesAsBefore) {
    const struct {
        Source m_source;
        const char* m_pExpected;
    } cases[] = {
        {{"ms", "shapes.obj"}, "verbose.expected"},
        {{"coff64", "x86-shapes.obj"}, "x86-shapes-verbose.expected"},
    };
    for (const auto& c : cases) {
        const std::filesystem::path folder = TestDataDir() / c.m_source.m_pFolder;
        const CliRun run =
            RunProgram(Program::Ordsmt32, {"/B", "/V", c.m_source.m_pObject}, folder);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.out, ReadExpectedText(folder / c.m_pExpected)) << c.m_source.m_pObject;
    }
}

// With /N, the whole text as expected, checked against llvm-undname once.
TEST(TodayComments, TodaysRulesOverShapes) {
    const std::filesystem::path folder = TestDataDir() / "ms";
    const CliRun run = RunProgram(Program::Ordsmt32, {"/B", "/V", "/N", "shapes.obj"}, folder);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, ReadExpectedText(folder / "verbose-today.expected"));
}

// The text (of whole lines) without its comment lines and the empty line
// above each.
std::string WithoutComments(const std::string& text) {
    const std::vector<std::string> lines = Lines(text);
    std::string kept;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i + 1 < lines.size() && lines[i].empty() && lines[i + 1].starts_with("  ;  "))
            ++i;
        else
            kept += lines[i] + "\n";
    }
    return kept;
}

// Under today's rules, for both targets, each comment is llvm-undname's text
// of the name below it and a name it cannot read has none; the rest is the
// same run's text without /V.
TEST(TodayComments, EveryCommentAsLlvmUndnameWritesIt) {
    REQUIRE_TOOL("llvm-undname");
    const struct {
        Source m_source;
        std::vector<std::string> m_args;
    } cases[] = {
        {{"ms", "shapes.obj"}, {"/N"}},
        {{"coff64", "x86-shapes.obj"}, {"/N"}},
        {{"coff64", "x86-shapes.obj"}, {"/N", "/Win32"}},
        {{"coff64", "x64-shapes.obj"}, {"/Win64"}},
        {{"coff64", "arm64-shapes.obj"}, {"/Win64"}},
    };
    TempFolder scratch;
    for (const auto& c : cases) {
        const std::filesystem::path folder = TestDataDir() / c.m_source.m_pFolder;
        const std::string object = c.m_source.m_pObject;
        std::vector<std::string> args = {"/B"};
        args.insert(args.end(), c.m_args.begin(), c.m_args.end());
        args.push_back(object);
        const CliRun plain = RunProgram(Program::Ordsmt32, args, folder);
        args.insert(args.begin() + 1, "/V");
        const CliRun run = RunProgram(Program::Ordsmt32, args, folder);
        const std::vector<std::pair<std::string, std::string>> names = CommentedNames(run.out);
        if (names.empty() && (run.out + run.err).find("e0010") != std::string::npos) {
            // 64-bit objects are read once the readers of /Win64 are in.
            std::cout << object << " is not read by this build\n";
            continue;
        }
        ASSERT_FALSE(names.empty()) << object << "\n" << run.out << run.err;
        std::vector<std::string> mangled;
        for (const auto& named : names)
            mangled.push_back(named.first);
        const std::vector<std::string> texts = Undname(mangled, scratch.Path());
        ASSERT_EQ(texts.size(), names.size()) << object;
        for (std::size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(names[i].second, texts[i]) << object << ": " << names[i].first;
        EXPECT_EQ(WithoutComments(run.out), plain.out) << object;
        EXPECT_EQ(run.err, plain.err) << object;
    }
}

class TodayLongComments : public ::testing::Test {
protected:
    CliRun Go(const std::vector<std::string>& args) {
        return RunProgram(Program::Ordsmt32, args, m_dir.Path());
    }

    TempFolder m_dir;
};

// A text of nearly 64 KiB is one comment line, and /M reads the output
// back with every ordinal kept.
TEST_F(TodayLongComments, AWholeLineThatMaintainReadsBack) {
    const std::string name = "?f@@YAXV" + std::string(6500, 'A') + "@@000000000@Z";
    std::string text = "void __cdecl f(";
    for (int i = 0; i < 10; ++i)
        text.append(i == 0 ? "" : ", ").append("class ").append(6500, 'A');
    text += ")";
    WriteText(m_dir / "a.obj", CoffObjectBuilder().Symbol("_b1").Symbol(name).Bytes());
    WriteText(m_dir / "out.def", "; ORDSMITH_BEGIN:\n  " + name + " @7 NONAME\n  b1 @9 NONAME\n");
    for (int run = 0; run < 2; ++run) {
        const CliRun result = Go({"/B", "/V", "/N", "/M", "/Oout.def", "a.obj"});
        // Today's rules report no long name (e4096); the run goes on.
        EXPECT_EQ(result.err.find("e4096"), std::string::npos) << result.err;
        const std::string def = ReadWrittenText(m_dir / "out.def");
        EXPECT_NE(def.find("\n  b1 @9 NONAME\n\n  ;  " + text + "\n  " + name + " @7 NONAME\n"),
                  std::string::npos)
            << "run " << run;
    }
}

// Lines longer than the writer's buffer (256 KiB): a name of 300,000
// characters, with and without its comment.
TEST_F(TodayLongComments, LinesLongerThanTheWritersBuffer) {
    const std::string name = "?f@@YAXH@Z" + std::string(300000, 'x');
    WriteText(m_dir / "a.obj", CoffObjectBuilder().Symbol(name).Symbol("_b1").Bytes());
    const struct {
        std::vector<std::string> m_args;
        std::string m_comment;
    } cases[] = {
        {{"/B", "/Oout.def", "a.obj"}, ""},
        {{"/B", "/V", "/Oout.def", "a.obj"}, "\n  ;  void cdecl f(int )"},
        {{"/B", "/V", "/N", "/Oout.def", "a.obj"}, "\n  ;  void __cdecl f(int)"},
    };
    for (const auto& c : cases) {
        Go(c.m_args);
        const std::string def = ReadWrittenText(m_dir / "out.def");
        EXPECT_NE(def.find(c.m_comment + "\n  " + name + " @2 NONAME\n"), std::string::npos)
            << c.m_args.size();
        EXPECT_NE(def.find("\n  b1 @3 NONAME\n"), std::string::npos) << c.m_args.size();
    }
}

} // namespace
