/*
 * Hands lists of words to the application's constructor and checks what it made of them: the
 * settings, the accepted sources and the exact text of the diagnostics. Parsing is complete when
 * the constructor returns, so no test here calls Run. The fixture writes input files into a
 * scratch folder, and the words name them by relative paths. Where the whole printed text is
 * compared, a message too many fails the test as surely as a missing one.
 */
#include "app/Application.h"

#include "platform/UpperCase.h"
#include "support/InProcess.h"
#include "support/MemoryConsole.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Prepares four files with different fates: a.obj and b.obj are accepted as sources, ref.def is
// empty but can be opened, and junk.bin opens but is refused for its format.
class CommandLine : public InScratchFolder {
protected:
    void SetUp() override {
        InScratchFolder::SetUp();
        WriteText(Here("a.obj"), EmptyCoffObject());
        WriteText(Here("b.obj"), EmptyCoffObject());
        WriteText(Here("ref.def"), "");
        WriteText(Here("junk.bin"), "not an object");
    }
    // Parses the words and returns the application, what it printed on
    // standard output in `out`.
    std::unique_ptr<CApplication> Parse(std::vector<const char*> words, std::string& out) {
        // Held through a pointer so that the console keeps its address when the vector grows; the
        // application of an earlier parse may still refer to it.
        CMemoryConsole& console = *m_consoles.emplace_back(std::make_unique<CMemoryConsole>());
        // The list has no program name in front: its first word is already an option or a source.
        auto app = std::make_unique<CApplication>(static_cast<int>(words.size()), words.data(),
                                                  console.Console());
        // Replaces what `out` held, so the caller sees the messages of this parse alone.
        out = console.Out();
        return app;
    }
    // The consoles of the parses, which outlive their applications; the last
    // one's standard error.
    std::vector<std::unique_ptr<CMemoryConsole>> m_consoles;
    // Needs an earlier Parse, because back() is undefined on an empty vector.
    std::string LastErr() { return m_consoles.back()->Err(); }
};

constexpr const char* DupO = "Warning w4100: Duplicate option, -O on command line\n\n";

// Letters behind one slash are separate flags, in either case, and a bad or repeated letter is
// reported without losing the others.
TEST_F(CommandLine, FlagGroups) {
    std::string out;
    auto app = Parse({"/mv", "a.obj"}, out);
    EXPECT_EQ(app->GetMaintain(), 1);
    EXPECT_EQ(app->GetVerbose(), 1);
    EXPECT_EQ(out, "Error e0011: No reference filename supplied\n\n");

    // /O is there to keep error 11 away: /M without a reference falls back on the output file.
    app = Parse({"/MX", "a.obj", "/O", "x.def"}, out);
    EXPECT_EQ(app->GetMaintain(), 1);
    EXPECT_EQ(out, "Error e0008: Unrecognized option in command line: -X\n\n");

    // A dash introduces options as a slash does, and a slash with no letter is passed over without
    // a message.
    app = Parse({"-vv", "/", "a.obj"}, out);
    EXPECT_EQ(out, "Warning w4100: Duplicate option, -V on command line\n\n");

    // The unknown Q does not end the group: the second B is still read, and reported as a
    // duplicate after it.
    app = Parse({"/BQB", "a.obj"}, out);
    EXPECT_EQ(app->GetNoBanner(), 1);
    EXPECT_EQ(out, "Error e0008: Unrecognized option in command line: -Q\n\n"
                   "Warning w4100: Duplicate option, -B on command line\n\n");
}

TEST_F(CommandLine, ArgumentsInTheWordOrInTheNextWord) {
    std::string out;
    // The first /O wins. The second still takes b.def as its argument; otherwise b.def would be
    // tried as a source and add a warning 4097.
    auto app = Parse({"/O", "a.def", "/O", "b.def", "a.obj"}, out);
    EXPECT_EQ(app->GetOutputFile().m_strShown, "a.def") << "a next word is taken as typed";
    EXPECT_EQ(out, DupO);

    // An argument joined to its option is shown in upper case, while m_strTyped keeps the spelling
    // as given.
    app = Parse({"/Oout.def", "a.obj"}, out);
    EXPECT_EQ(app->GetOutputFile().m_strShown, "OUT.DEF");
    EXPECT_EQ(app->GetOutputFile().m_strTyped, "out.def");

    app = Parse({"a.obj", "/O"}, out);
    EXPECT_TRUE(app->GetOutputFile().IsEmpty()) << "an option last in its list takes nothing";
    EXPECT_EQ(app->GetSources().size(), 1u);
}

TEST_F(CommandLine, NumbersAndTheirDuplicates) {
    // A setting still at its default counts as not given yet. The default first ordinal is 2 and
    // the default padding 0, so "/S 2 /S 9" ends at 9 and "/P0 /P 10" at 10 without a warning,
    // while "/S5 /S9" stays at 5 and warns.
    struct Case {
        std::vector<const char*> words;
        // Reading stops at the first character that is no digit, so 12abc gives 12 and xyz gives
        // 0. A minus sign wraps round: -1 becomes 4294967295, the largest 32-bit ordinal, a value
        // that braces would not accept for the 16-bit type.
        settings::Ordinal first;
        settings::Padding padding;
        std::string out;
    } cases[] = {
        {{"/S", "2", "/S", "9"}, 9, 0, ""},
        {{"/S5", "/S9"}, 5, 0, "Warning w4100: Duplicate option, -S on command line\n\n"},
        {{"/S", "12abc"}, 12, 0, ""},
        {{"/Sxyz"}, 0, 0, ""},
        {{"/S-1"}, 4294967295u, 0, ""},
        {{"/P0", "/P", "10"}, 2, 10, ""},
        {{"/P-3", "/P4"}, 2, -3, "Warning w4100: Duplicate option, -P on command line\n\n"},
    };
    // Not const, because the loop adds a word to the row.
    for (Case& c : cases) {
        // Without a source the parse would add error 4 to the expected text.
        c.words.push_back("a.obj");
        std::string out;
        auto app = Parse(c.words, out);
        EXPECT_EQ(app->GetFirstOrdinal(), c.first) << c.words[0];
        EXPECT_EQ(app->GetPadding(), c.padding) << c.words[0];
        EXPECT_EQ(out, c.out) << c.words[0];
    }
}

TEST_F(CommandLine, ReferenceHeaderAndTargets) {
    std::string out;
    // /R is named once and still counts as a duplicate, because /M came before it; its file name
    // is taken all the same.
    auto app = Parse({"/M", "/Rref.def", "a.obj"}, out);
    EXPECT_EQ(app->GetReferenceFile().m_strShown, "REF.DEF");
    EXPECT_EQ(out, "Warning w4100: Duplicate option, -R on command line\n\n");

    app = Parse({"/Rmissing.def", "/Hmissing.h", "/Href.def", "a.obj"}, out);
    EXPECT_EQ(app->GetMaintain(), 0) << "a reference that cannot be opened sets nothing";
    EXPECT_TRUE(app->GetReferenceFile().IsEmpty());
    EXPECT_EQ(app->GetHeaderFile().m_strShown, "REF.DEF") << "a failed /H is no duplicate";
    EXPECT_EQ(out, "");

    // Target words ignore case and may be repeated: the last one wins and no duplicate is
    // reported.
    app = Parse({"/Win32", "/wIN16", "a.obj"}, out);
    EXPECT_EQ(app->GetTarget(), TargetWin16);
    EXPECT_EQ(out, "");

    // A word that is no target gives one error for its W; the letters after it are not read as
    // flags.
    app = Parse({"/Wine", "a.obj"}, out);
    EXPECT_EQ(app->GetTarget(), TargetUnset);
    EXPECT_EQ(out, "Error e0008: Unrecognized option in command line: -W\n\n");
}

TEST_F(CommandLine, SourcesAreTestedWhenNamed) {
    // A folder with an object's extension must be refused like a missing file, with warning 4097.
    std::filesystem::create_directory(Here("folder.obj"));
    std::string out;
    // The empty word is passed over in silence, and a.obj named twice is kept twice: three sources
    // from seven words.
    auto app = Parse({"a.obj", "missing.obj", "junk.bin", "folder.obj", "", "b.obj", "a.obj"}, out);
    ASSERT_EQ(app->GetSources().size(), 3u);
    EXPECT_EQ(app->GetSources()[0].m_strShown, "A.OBJ");
    EXPECT_EQ(app->GetSources()[0].m_strTyped, "a.obj");
    EXPECT_EQ(out, "Warning w4097: Could not open source file 'MISSING.OBJ'\n\n"
                   "Error e0010: Unrecognized OBJ format in file 'JUNK.BIN'\n\n"
                   "Warning w4097: Could not open source file 'FOLDER.OBJ'\n\n");
}

// Many sources are accepted on several threads; each one's diagnostic still
// stands where it was named, among those of the options and of the command
// files around it, and the sources keep their order.
TEST_F(CommandLine, SourcesAcceptedOnThreadsReportInTheOrderNamed) {
    // Each folder.obj among the words below refers to this one folder.
    std::filesystem::create_directory(Here("folder.obj"));
    std::vector<std::string> words;
    std::vector<std::string> fileLines;
    std::string expected;
    std::vector<std::string> accepted;
    // Adds one source to the given list and, in the same step, its diagnostic to the expected
    // text. The expected order is thus the order of the calls, so they must follow the order in
    // which the parser meets the words.
    const auto name = [&](int i, std::vector<std::string>& into) {
        std::string file = "s" + std::to_string(i);
        // Remainders 0 to 2 are refused and 3 to 5 accepted. That makes 150 accepted of the 300
        // words and 50 of the 100 in the command file, 200 in all.
        switch (i % 6) {
        case 0:
            file += ".missing";
            expected += "Warning w4097: Could not open source file '" + ToUpper(file) + "'\n\n";
            break;
        case 1:
            file += ".bin";
            WriteText(Here(file), "not an object");
            expected += "Error e0010: Unrecognized OBJ format in file '" + ToUpper(file) + "'\n\n";
            break;
        case 2:
            file = "folder.obj";
            expected += "Warning w4097: Could not open source file 'FOLDER.OBJ'\n\n";
            break;
        default:
            file += ".obj";
            WriteText(Here(file), EmptyCoffObject());
            accepted.push_back(file);
            break;
        }
        into.push_back(file);
    };
    for (int i = 0; i < 300; ++i) {
        if (i == 150) {
            // A command file in the middle names sources of its own.
            words.emplace_back("@more.rsp");
            // Numbering from 1000 keeps these files apart from s0 to s299. The calls come before
            // name(150) because the command file is expanded where it is named.
            for (int j = 1000; j < 1100; ++j) {
                name(j, fileLines);
                // True for 1012, 1035, 1058 and 1081, which puts four option errors among the
                // command file's source diagnostics.
                if (j % 23 == 0) {
                    fileLines.emplace_back("/Z");
                    expected += "Error e0008: Unrecognized option in command line: -Z\n\n";
                }
            }
        }
        name(i, words);
        if (i % 17 == 0) {
            words.emplace_back("/Q");
            expected += "Error e0008: Unrecognized option in command line: -Q\n\n";
        }
        // The first /V sets the flag silently and the second is the duplicate, with the command
        // file between them.
        if (i == 100 || i == 200) {
            words.emplace_back("/V");
            if (i == 200)
                expected += "Warning w4100: Duplicate option, -V on command line\n\n";
        }
    }
    std::string text;
    for (const std::string& line : fileLines)
        text += line + "\n";
    WriteText(Here("more.rsp"), text);
    // The pointers lead into the strings of `words`, so the list must be complete by now: growing
    // it could move the strings and leave them dangling.
    std::vector<const char*> argv;
    for (const std::string& word : words)
        argv.push_back(word.c_str());
    // Every thread count is held against the same text, written without running the application,
    // so an error common to all counts shows too.
    for (const std::size_t threads : {1, 2, 3, 8, 0}) {
        CMemoryConsole console;
        const CApplication app(static_cast<int>(argv.size()), argv.data(), console.Console(),
                               threads);
        EXPECT_EQ(console.Out(), expected) << threads << " threads";
        // Stops the test on a wrong count, since the loop below would index past the end of a
        // shorter list.
        ASSERT_EQ(app.GetSources().size(), accepted.size()) << threads << " threads";
        for (std::size_t i = 0; i < accepted.size(); ++i)
            EXPECT_EQ(app.GetSources()[i].m_strTyped, accepted[i]) << threads << " threads";
    }
}

// Contents and not names decide the format: a.obj and c.obj share an extension but differ in
// format. A file's opening bytes are enough for it to be accepted.
TEST_F(CommandLine, EachSourceKeepsTheFormatItWasAcceptedWith) {
    WriteText(Here("c.obj"), "\x80\x05\x00");
    WriteText(Here("d.lib"), "!<arch>\n");
    std::string out;
    auto app = Parse({"a.obj", "c.obj", "d.lib"}, out);
    ASSERT_EQ(app->GetSources().size(), 3u);
    EXPECT_EQ(app->GetSources()[0].m_nFormat, SourceFormat::CoffObject);
    EXPECT_EQ(app->GetSources()[1].m_nFormat, SourceFormat::RoffObject);
    EXPECT_EQ(app->GetSources()[2].m_nFormat, SourceFormat::CoffArchive);
    EXPECT_EQ(out, "");
}

TEST_F(CommandLine, CommandFiles) {
    // Mixes line ends, has an empty line and ends without a line break; none of these may change
    // the words.
    WriteText(Here("opts.txt"), "/Oout.def\r\na.obj\n\n@inner.txt");
    // An option's argument may stand on the next line. This /O is a duplicate of the one in
    // opts.txt, so second.def is taken and dropped, not tried as a source.
    WriteText(Here("inner.txt"), "/O\nsecond.def\n/v\n");
    std::string out;
    auto app = Parse({"@opts.txt", "b.obj"}, out);
    EXPECT_EQ(app->GetOutputFile().m_strShown, "OUT.DEF");
    EXPECT_EQ(app->GetVerbose(), 1);
    ASSERT_EQ(app->GetSources().size(), 2u);
    EXPECT_EQ(app->GetSources()[0].m_strShown, "A.OBJ");
    EXPECT_EQ(out, DupO);

    app = Parse({"@nothere.txt", "a.obj"}, out);
    EXPECT_EQ(out, "Error e0009: Could not find options file 'NOTHERE.TXT'\n\n");
}

TEST_F(CommandLine, CommandFileChainsEndWithoutLooping) {
    // The file naming itself gets error 9 for that line, and its next line is still read: one
    // source.
    WriteText(Here("self.txt"), "@self.txt\na.obj\n");
    std::string out;
    auto app = Parse({"@self.txt"}, out);
    EXPECT_EQ(out, "Error e0009: Could not find options file 'SELF.TXT'\n\n");
    EXPECT_EQ(app->GetSources().size(), 1u);

    // Each file names the next before its own a.obj. c0 to c31 are read, 32 deep, and give 32
    // sources; c32 exists, so its error comes from the limit on depth and not from a missing file.
    for (int i = 0; i < 40; ++i) {
        std::string next = "@c";
        next += std::to_string(i + 1);
        next += "\na.obj\n";
        std::string name = "c";
        name += std::to_string(i);
        WriteText(Here(name), next);
    }
    app = Parse({"@c0"}, out);
    EXPECT_EQ(out, "Error e0009: Could not find options file 'C32'\n\n");
    EXPECT_EQ(app->GetSources().size(), 32u);
}

std::string OptionsFileError(const std::string& shown) {
    return "Error e0009: Could not find options file '" + shown + "'\n\n";
}

// A command file is known by the file itself: under another spelling of its
// name, or through a link, it is still in the chain and not read again.
TEST_F(CommandLine, CommandFilesAreKnownByTheFileNotTheName) {
    std::filesystem::create_directory(Here("d"));
    std::vector<std::string> names = {"d/s.rsp", "d//s.rsp", "d///s.rsp", "./d/s.rsp"};
#if !defined(_WIN32)
    // Added before the text is built, so that the command file names its links too.
    names.emplace_back("soft.rsp");
    names.emplace_back("hard.rsp");
#endif
    std::string text;
    std::string expected;
    for (const std::string& name : names) {
        text += "@" + name + "\n";
        expected += OptionsFileError(ToUpper(name));
    }
    // Must be written before the links below: a hard link needs an existing file.
    WriteText(Here("d/s.rsp"), text + "a.obj\n");
#if !defined(_WIN32)
    // A relative target is resolved from the folder of the link, here the scratch folder itself.
    std::filesystem::create_symlink("d/s.rsp", Here("soft.rsp"));
    std::filesystem::create_hard_link(Here("d/s.rsp"), Here("hard.rsp"));
#endif
    std::string out;
    auto app = Parse({"@d/s.rsp"}, out);
    EXPECT_EQ(out, expected);
    EXPECT_EQ(app->GetSources().size(), 1u) << "read once";
}

// Files that each name the next one twice would be read 2^depth times: the
// run's readings of command files are bounded (1024), and every file named
// past the bound gives error 9.
TEST_F(CommandLine, CommandFileReadingsOfARunAreBounded) {
    // Unbounded, files f0 to f12 would be read 8191 times (2^13 - 1). The chain is 13 deep, well
    // within the 32 allowed, so the bound on readings is what stops it.
    constexpr int Depth = 12;
    for (int i = 0; i <= Depth; ++i) {
        std::string text;
        if (i < Depth) {
            std::string next = "@f";
            next.append(std::to_string(i + 1)).append("\n");
            text.append(next).append(next);
        }
        text.append("a.obj\n");
        std::string name = "f";
        name += std::to_string(i);
        WriteText(Here(name), text);
    }
    std::string out;
    auto app = Parse({"@f0"}, out);
    EXPECT_EQ(app->GetSources().size(), 1024u) << "one a.obj per reading";
    // Reading 1024 is an f11, whose two f12 lines fail. On the way back the second names of f3, f2
    // and f1 fail as well, which makes five; the other files on the chain were already at their
    // second name.
    EXPECT_EQ(CountOf(out, "Error e0009"), 5u);
}

// So are the words they give: a file past the bound (2^20 words in all) is
// read but not parsed.
TEST_F(CommandLine, CommandFileWordsOfARunAreBounded) {
    // Empty lines count as words here: 2^20 + 1 of them pass the bound before /V, which therefore
    // has no effect.
    WriteText(Here("big.rsp"), std::string((std::size_t{1} << 20) + 1, '\n') + "/V\n");
    std::string out;
    auto app = Parse({"@big.rsp", "a.obj"}, out);
    EXPECT_EQ(out, OptionsFileError("BIG.RSP"));
    EXPECT_EQ(app->GetVerbose(), 0);
}

TEST_F(CommandLine, ModuleFiles) {
    // Blanks and tabs round a name are cut and empty lines skipped. /V is taken as a file name,
    // since module files hold no options.
    WriteText(Here("mods.txt"), "  a.obj\t\n\n   \nb.obj\n/V\n");
    std::string out;
    // The module file that does not exist gives no message.
    auto app = Parse({"/I", "mods.txt", "/Inone.txt"}, out);
    ASSERT_EQ(app->GetSources().size(), 2u);
    EXPECT_EQ(app->GetSources()[1].m_strShown, "b.obj") << "module-file lines are not converted";
    EXPECT_EQ(app->GetVerbose(), 0);
    EXPECT_EQ(out, "Warning w4097: Could not open source file '/V'\n\n");
}

TEST_F(CommandLine, WhetherARunTakesPlace) {
    std::string out;
    // No words at all print the usage text. Calling rfind with position 0 tests whether the output
    // begins with the given text.
    auto app = Parse({}, out);
    EXPECT_EQ(app->GetRun(), 0);
    EXPECT_EQ(
        out.rfind("Usage: Ordsmt32 @commandfile\n       Ordsmt32 [[options]] [objectfiles]\n\n", 0),
        0u);
    EXPECT_NE(out.find("/? Display brief usage summary\n"), std::string::npos);

    app = Parse({"/V"}, out);
    EXPECT_EQ(app->GetRun(), 0);
    EXPECT_EQ(out, "Error e0004: No source files supplied\n\n");

    app = Parse({"a.obj", "/?"}, out);
    EXPECT_EQ(app->GetRun(), 0);
    EXPECT_EQ(out.rfind("Usage: Ordsmt32", 0), 0u);

    // Error 11 does not prevent the run, unlike the lack of sources above.
    app = Parse({"/M", "a.obj"}, out);
    EXPECT_EQ(app->GetRun(), 1);
    EXPECT_EQ(out, "Error e0011: No reference filename supplied\n\n");

    app = Parse({"/M", "/Oout.def", "a.obj"}, out);
    EXPECT_EQ(app->GetReferenceFile().m_strShown, "OUT.DEF") << "/M alone reads the output";
}

} // namespace

TEST_F(CommandLine, TodaysRulesAndTheTargetWords) {
    struct Case {
        std::vector<const char*> words;
        int target;
        // Follows /N or the final target: "/wIN64 /Win32" ends under the older rules, while /N
        // keeps today's rules whatever target comes after it.
        bool today;
        bool win64;
    } cases[] = {
        {{"/N"}, TargetUnset, true, false},
        {{"/bnv"}, TargetUnset, true, false},
        {{"/Win64"}, TargetWin64, true, true},
        {{"/wIN64", "/Win32"}, TargetWin32, false, false},
        {{"/Win16", "/WIN64"}, TargetWin64, true, true},
        {{"/N", "/Win16"}, TargetWin16, true, false},
        {{}, TargetUnset, false, false},
    };
    for (Case& c : cases) {
        // Also gives the row without words an element 0 for the messages below.
        c.words.push_back("a.obj");
        std::string out;
        auto app = Parse(c.words, out);
        EXPECT_EQ(app->GetTarget(), c.target) << c.words[0];
        EXPECT_EQ(app->GetRules().m_bToday, c.today) << c.words[0];
        EXPECT_EQ(app->GetRules().m_bWin64, c.win64) << c.words[0];
        EXPECT_EQ(app->GetExclusions().UsesDefaults(), c.today) << c.words[0];
    }
}

TEST_F(CommandLine, DiagnosticsOfTodaysRulesGoToStandardError) {
    std::string out;
    // /Q stands before /N, yet its error goes to standard error too, so diagnostics have to wait
    // until all words are read.
    auto app = Parse({"/Q", "/N", "/NB", "a.obj"}, out);
    EXPECT_EQ(out, "") << "the whole command line decides where they go";
    EXPECT_EQ(LastErr(), "Error e0008: Unrecognized option in command line: -Q\n\n"
                         "Warning w4100: Duplicate option, -N on command line\n\n");
}

TEST_F(CommandLine, ExclusionFiles) {
    WriteText(Here("one.txt"), "; comment\n_a*\n");
    // Blanks round a pattern are cut. The !defaults line is a directive and does not appear among
    // the patterns.
    WriteText(Here("two.txt"), "!defaults\n  b?  \n");
    std::string out;
    // /N would switch the default exclusions on, which lets the test show that !defaults turns
    // them off.
    auto app = Parse({"/Xone.txt", "/N", "/X", "two.txt", "/Xnone.txt", "a.obj"}, out);
    const CExclusions& exclusions = app->GetExclusions();
    EXPECT_EQ(std::vector<std::string>(exclusions.Patterns().begin(), exclusions.Patterns().end()),
              (std::vector<std::string>{"_a*", "b?"}))
        << "every /X file adds its lines";
    EXPECT_FALSE(exclusions.UsesDefaults()) << "!defaults holds whichever file has it";
    EXPECT_EQ(app->GetSources().size(), 1u);

    app = Parse({"/Xnone.txt", "a.obj"}, out);
    EXPECT_EQ(out, "Warning w4110: Could not open exclusion file 'NONE.TXT'\n\n");
    EXPECT_TRUE(app->GetExclusions().Patterns().empty());
}

// An exclusion file named again, under any of its names, adds nothing, and
// a line that two files hold is kept once; a file that cannot be opened is
// reported each time it is named.
TEST_F(CommandLine, ExclusionFilesAreReadOncePerFile) {
    std::filesystem::create_directory(Here("d"));
    WriteText(Here("d/one.txt"), "?f@@YAXXZ\n_a*\n");
    // Repeats both lines of one.txt and adds *b, so the expected list keeps the order of first
    // appearance.
    WriteText(Here("two.txt"), "_a*\n*b\n?f@@YAXXZ\n");
    std::vector<std::string> names = {"d/one.txt", "d//one.txt", "./d/one.txt", "two.txt",
                                      "d/one.txt", "none.txt",   "none.txt"};
#if !defined(_WIN32)
    std::filesystem::create_symlink("d/one.txt", Here("soft.txt"));
    std::filesystem::create_hard_link(Here("d/one.txt"), Here("hard.txt"));
    names.emplace_back("soft.txt");
    names.emplace_back("hard.txt");
#endif
    std::string text;
    // none.txt stands twice in the list, so 64 rounds give 128 warnings.
    for (int round = 0; round < 64; ++round)
        for (const std::string& name : names)
            text += "/X" + name + "\n";
    WriteText(Here("x.rsp"), text + "a.obj\n");
    std::string out;
    auto app = Parse({"@x.rsp"}, out);
    const CExclusions& exclusions = app->GetExclusions();
    EXPECT_EQ(std::vector<std::string>(exclusions.Patterns().begin(), exclusions.Patterns().end()),
              (std::vector<std::string>{"?f@@YAXXZ", "_a*", "*b"}));
    EXPECT_EQ(CountOf(out, "Warning w4110: Could not open exclusion file 'NONE.TXT'"), 128u);
    EXPECT_TRUE(exclusions.Excludes("_ab"));
    // The leading ? of ?f@@YAXXZ stands for itself; as a wildcard it would match the underscore
    // here.
    EXPECT_FALSE(exclusions.Excludes("_f@@YAXXZ"));
}
