// Whole runs under today's rules, in this process: a damaged library fails
// the run (status 2) and, under /M, keeps the previous output, since the
// ordinals of the names behind the damage would be lost; a run in which no
// source was read is an error of its own. Without /N neither changes a run.
#include "app/Application.h"
#include "support/CoffBuilder.h"
#include "support/InProcess.h"
#include "support/MemoryConsole.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct RunOutcome {
    int m_nStatus = -1;
    std::string m_strOut;
    std::string m_strErr;
};

class TodayRun : public InScratchFolder {
protected:
    // A run over `words`; `meanwhile` changes files between the parse (which
    // accepts the sources) and the run.
    RunOutcome Go(const std::vector<std::string>& words,
                  const std::function<void()>& meanwhile = {}) {
        std::vector<const char*> argv;
        for (const std::string& word : words)
            argv.push_back(word.c_str());
        RunOutcome outcome;
        CMemoryConsole console;
        {
            CApplication app(static_cast<int>(argv.size()), argv.data(), console.Console());
            if (meanwhile)
                meanwhile();
            if (app.GetRun() != 0)
                app.Run();
            outcome.m_nStatus = app.GetRun() != 0 ? app.GetExitStatus() : 1;
        }
        outcome.m_strErr = console.Err();
        outcome.m_strOut = console.Out();
        return outcome;
    }

    // The copy replaces an earlier one; MinGW-w64's copy_file refuses to
    // overwrite a file, so the earlier one is removed first.
    void CopyData(const std::string& from, const std::string& to) {
        fs::remove(Here(to));
        fs::copy_file(fs::path(ORDSMITH_TEST_DATA) / from, Here(to));
    }

    static bool Holds(const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    }
};

const std::string LibraryDamaged = "Error e0010: Unrecognized OBJ format in file 'LIB.LIB'";
const std::string OutputKept = "Error e0020: Output file 'out.def' not replaced";
const std::string NothingRead = "Error e0023: No source file held objects to export";

// Each of tests/data/damaged's libraries of one damaged part, in place of a
// whole library that held the same i386 object.
TEST_F(TodayRun, ADamagedLibraryFailsTheRunAndKeepsThePreviousOutput) {
    struct Case {
        const char* library;
        bool oldError; // error 10 without /N too: the object member is cut
    };
    const Case cases[] = {
        {"lib-linker-member-cut.lib", false},   {"lib-long-names-cut.lib", false},
        {"lib-header-cut.lib", false},          {"lib-header-without-end.lib", false},
        {"lib-cut-between-members.lib", false}, {"lib-member-cut.lib", true},
    };
    const std::string object = CoffObjectBuilder().Symbol("_good").Bytes();
    const std::string member = CoffObjectBuilder().Symbol("_member").Bytes();
    for (const Case& c : cases) {
        WriteText(Here("good.obj"), object);
        WriteText(Here("lib.lib"),
                  CoffArchiveBuilder().LinkerMember().Member("a.obj/", member).Bytes());
        ASSERT_EQ(Go({"/N", "/B", "/O", "out.def", "good.obj", "lib.lib"}).m_nStatus, 0);
        const std::string previous = ReadText(Here("out.def"));
        CopyData(std::string("damaged/") + c.library, "lib.lib");

        const RunOutcome kept = Go({"/N", "/B", "/M", "/O", "out.def", "good.obj", "lib.lib"});
        EXPECT_EQ(kept.m_nStatus, 2) << c.library;
        EXPECT_TRUE(Holds(kept.m_strErr, LibraryDamaged)) << c.library << kept.m_strErr;
        EXPECT_TRUE(Holds(kept.m_strErr, OutputKept)) << c.library << kept.m_strErr;
        EXPECT_EQ(ReadText(Here("out.def")), previous) << c.library;

        const RunOutcome written = Go({"/N", "/B", "/O", "new.def", "good.obj", "lib.lib"});
        EXPECT_EQ(written.m_nStatus, 2) << c.library;
        EXPECT_TRUE(Holds(written.m_strErr, LibraryDamaged)) << c.library << written.m_strErr;
        EXPECT_TRUE(Holds(ReadText(Here("new.def")), "  good @2 NONAME")) << c.library;

        const RunOutcome old = Go({"/B", "/M", "/O", "out.def", "good.obj", "lib.lib"});
        EXPECT_EQ(old.m_nStatus, 0) << c.library;
        EXPECT_EQ(Holds(old.m_strOut, LibraryDamaged), c.oldError) << c.library << old.m_strOut;
        EXPECT_FALSE(Holds(old.m_strOut, "Error e0020")) << c.library;
        EXPECT_TRUE(Holds(ReadText(Here("out.def")), "  good @2 NONAME"))
            << c.library << ": the output is written";
        fs::remove(Here("new.def"));
    }
}

// What counts as read: an object of the DLL, whatever names it defines; a
// source passed over as a whole, an empty library or a source that no
// reader reads does not.
TEST_F(TodayRun, ARunThatReadsNoSourceIsAnError) {
    WriteText(Here("empty.obj"), EmptyCoffObject());
    WriteText(Here("empty.lib"), CoffArchiveBuilder().Bytes());
    const std::string bitcode = std::string("BC\xC0\xDE", 4) + std::string(12, '\0');
    WriteText(Here("bitcode.lib"),
              CoffArchiveBuilder().LinkerMember().Member("b.obj/", bitcode).Bytes());
    CopyData("coff64/x86-cdata.obj", "x86.obj");
    CopyData("coff64/x64-cdata.obj", "x64.obj");
    CopyData("coff64/imports64.lib", "imports64.lib");
    CopyData("coff64/mixed.lib", "mixed.lib");
    CopyData("lib/imports.lib", "imports.lib");
    struct Case {
        std::vector<std::string> words;
        bool nothingRead;
        const char* warning; // the passed-over warning, if any
    };
    const Case cases[] = {
        {{"/Win64", "x86.obj"}, true, "Warning w4102"},
        {{"/N", "bitcode.lib"}, true, "Warning w4102"},
        {{"/N", "imports.lib"}, true, "Warning w4103"},
        {{"/Win64", "imports64.lib"}, true, "Warning w4103"},
        {{"/Win64", "x86.obj", "imports64.lib"}, true, "Warning w4103"},
        {{"/N", "empty.lib"}, true, nullptr},
        {{"/N", "empty.obj"}, false, nullptr},
        {{"/Win64", "mixed.lib"}, false, "Warning w4102"},
        {{"/Win64", "x86.obj", "x64.obj"}, false, "Warning w4102"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> words = {"/B", "/O", "out.def"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        const RunOutcome run = Go(words);
        const std::string what = c.words.front() + " " + c.words[1];
        EXPECT_EQ(run.m_nStatus, c.nothingRead ? 2 : 0) << what << run.m_strErr;
        EXPECT_EQ(Holds(run.m_strErr, NothingRead), c.nothingRead) << what << run.m_strErr;
        EXPECT_TRUE(c.warning == nullptr || Holds(run.m_strErr, c.warning)) << what << run.m_strErr;
        EXPECT_TRUE(fs::exists(Here("out.def"))) << what;
        fs::remove(Here("out.def"));

        // Without today's rules the run reads on as it always has.
        words.erase(words.begin() + 3);
        const RunOutcome old = Go(words);
        EXPECT_EQ(old.m_nStatus, 0) << what;
        EXPECT_FALSE(Holds(old.m_strOut + old.m_strErr, "e0023")) << what;
    }
}

TEST_F(TodayRun, NoReaderMadeIsNothingRead) {
    WriteText(Here("x.obj"), CoffObjectBuilder().Symbol("_x").Bytes());
    const RunOutcome run = Go({"/N", "/B", "/O", "out.def", "x.obj"},
                              [this] { WriteText(Here("x.obj"), "no longer an object"); });
    EXPECT_EQ(run.m_nStatus, 2);
    EXPECT_EQ(run.m_strErr, NothingRead + "\n\n");
}

TEST_F(TodayRun, UnderMaintainARunThatReadsNothingKeepsThePreviousOutput) {
    CopyData("coff64/x64-cdata.obj", "x64.obj");
    ASSERT_EQ(Go({"/Win64", "/B", "/O", "out.def", "x64.obj"}).m_nStatus, 0);
    const std::string previous = ReadText(Here("out.def"));
    CopyData("coff64/x86-cdata.obj", "x64.obj");

    const RunOutcome run = Go({"/Win64", "/B", "/M", "/O", "out.def", "x64.obj"});
    EXPECT_EQ(run.m_nStatus, 2);
    EXPECT_TRUE(Holds(run.m_strErr, NothingRead)) << run.m_strErr;
    EXPECT_TRUE(Holds(run.m_strErr, OutputKept)) << run.m_strErr;
    EXPECT_EQ(ReadText(Here("out.def")), previous);
    EXPECT_TRUE(Holds(run.m_strOut, "EXPORTS")) << "the text goes to standard output";
}

} // namespace
