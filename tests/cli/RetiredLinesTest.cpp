// Under today's rules the reference is read by one reading of its export
// lines, and a name that leaves keeps its ordinal from being given again in
// any later run: its retired line is carried from output to output.
#include "CliHarness.h"
#include "support/CoffBuilder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Diagnostics end with an empty line, so the whole error stream of a run is Banner() followed by
// its messages in order, with nothing to add between them.
std::string Message(const std::string& text) {
    return text + "\n\n";
}

// The name is given as the reference spells it: "_gone" from a hand-written ref.def, but "gamma"
// where an earlier output had already dropped the underscore.
std::string Removed(unsigned ordinal, const std::string& name) {
    return Message("Warning w4111: Ordinal " + std::to_string(ordinal) +
                   " of the reference is no longer exported: " + name);
}

// The lines of a module section as this program writes them under today's
// rules for the test objects (whose symbols are data).
std::string Section(const std::string& module, const std::string& lines) {
    return "\n;----------------  " + module + "  ----------------\n\n" + lines;
}

// Line("alpha", 2) is "  alpha @2 NONAME DATA". The word DATA comes only with /N here, so the
// checks of runs without it spell out their lines instead of calling this.
std::string Line(const std::string& name, unsigned ordinal) {
    return "  " + name + " @" + std::to_string(ordinal) + " NONAME DATA\n";
}

// The leading semicolon makes the line a comment in a .def file; only a run with /N reads the name
// and ordinal back out of it.
std::string Retired(const std::string& name, unsigned ordinal) {
    return ";  retired: " + name + " @" + std::to_string(ordinal) + "\n";
}

// The marker block's modules: from the empty line after the creation block
// to the empty line before the end marker.
std::string ModulesOf(const std::string& def) {
    // Searching from the begin marker skips any ";" line in the header above. Without a marker the
    // inner find gives npos, the outer one then finds nothing either, and the check below catches
    // it.
    const std::size_t begin = def.find(";\n\n", def.find("ORDSMITH_BEGIN:"));
    const std::size_t end = def.rfind("\n\n;\n; :ORDSMITH_END");
    // The last test keeps the unsigned length from wrapping: it is end - begin - 2, so end ==
    // begin + 2 is the smallest valid case and means a block with no modules.
    if (begin == std::string::npos || end == std::string::npos || end < begin + 2)
        return "(no marker block)";
    // Three characters, the ";" and two newlines, are skipped at the front. The + 1 keeps the
    // newline that ends the last module line, so the result can equal a plain sum of Section()
    // texts.
    return def.substr(begin + 3, end + 1 - (begin + 3));
}

// Tests write objects and a reference into a folder of their own, run the program there, then
// compare standard error with the banner plus the expected warnings, and the marker block with
// Section() texts. GoogleTest builds a new fixture for each test, so files pass from run to run
// within a test but not between tests.
class RetiredLines : public ::testing::Test {
protected:
    CliRun Go(const std::vector<std::string>& args) {
        return RunProgram(Program::Ordsmt32, args, m_dir.Path());
    }
    // Both objects are rewritten by each call, so a test changes the exported names by calling
    // this again before the next Go(). Leaving out y gives an object without symbols, which
    // matters only if y.obj is among the arguments.
    void Sources(const std::vector<std::string>& x, const std::vector<std::string>& y = {}) {
        WriteText(m_dir / "x.obj", CoffObjectOf(x));
        WriteText(m_dir / "y.obj", CoffObjectOf(y));
    }
    std::string Text(const std::string& name) { return ReadWrittenText(m_dir / name); }

    TempFolder m_dir;
};

// The example of the report: a word between the name and "@" hid the line
// of _gone from the bookkeeping, so that @41 went to another name.
TEST_F(RetiredLines, AWordBetweenNameAndOrdinal) {
    std::filesystem::copy_file(TestDataDir() / ".." / ".." / "examples" / "geometry.obj",
                               m_dir / "geometry.obj");
    // The line of _gone holds @41 and /S starts at 41 as well, so the first new name would take
    // exactly that ordinal if the line were not understood.
    WriteText(m_dir / "ref.def", "  ??$Twice@H@@YAHH@Z note @40\n  _gone note @41\n");
    const CliRun run = Go({"/N", "/R", "ref.def", "/S", "41", "geometry.obj"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, Banner() + Removed(41, "_gone"));
    EXPECT_NE(run.out.find("\n  ??$Twice@H@@YAHH@Z @40 NONAME\n"), std::string::npos);
    EXPECT_NE(run.out.find("\n  ?Sides@Shape@@UBEHXZ @42 NONAME\n"), std::string::npos);
    // The space after the number matters: an export line goes on with " NONAME", while the retired
    // line ends right after "@41" and so does not match.
    EXPECT_EQ(run.out.find(" @41 "), std::string::npos) << "no name is given @41";
    EXPECT_NE(run.out.find("NONAME DATA\n" + Retired("_gone", 41)), std::string::npos)
        << "after the module's last line";

    const CliRun old = Go({"/R", "ref.def", "/S", "41", "geometry.obj"});
    EXPECT_NE(old.out.find(" @41 NONAME\n"), std::string::npos)
        << "without /N another name gets @41, as always";
}

// Each form keeps alpha's ordinal; beta, new, comes after it.
TEST_F(RetiredLines, LineFormsOfHandEditsAndOtherTools) {
    Sources({"_alpha", "_beta"});
    // "\r" at the end of one form meets the "\r\n" added in the loop, so that line ends in two
    // carriage returns. The last form has the decorated name, which must still match the export
    // written as alpha.
    const char* const forms[] = {
        "alpha = _alpha @41",  "alpha=_alpha @41",
        "alpha @ 41",          "alpha @41 NONAME DATA PRIVATE",
        "\"alpha\" @41",       "alpha @41 ; note",
        "\talpha\t@41",        "  alpha @41 NONAME\r",
        "  alpha note @41",    "EXPORTS alpha @41",
        "  _alpha @41 NONAME",
    };
    for (const char* form : forms) {
        WriteText(m_dir / "ref.def", "LIBRARY X\n" + std::string(form) + "\r\n");
        const CliRun run = Go({"/N", "/R", "ref.def", "x.obj"});
        // With the output on standard output and nothing to report, not even the banner appears on
        // standard error; the runs with /O below do show it.
        EXPECT_EQ(run.err, "") << form;
        // Numbering starts at 2 by default, so beta at 42 proves that the 41 was read and that new
        // names go above it.
        EXPECT_EQ(ModulesOf(run.out), Section("X.OBJ", Line("alpha", 41) + Line("beta", 42)))
            << form;
    }
}

// One scenario runs in both ways of naming a reference. The lambdas capture nothing, which is what
// lets them convert to the plain function pointer.
struct Mode {
    const char* m_pName;
    // The options of run n (1, 2, ...) that read run n - 1's output and name
    // this run's.
    std::vector<std::string> (*m_pReference)(int run);
};

std::string OutputOf(int run) {
    return "out" + std::to_string(run) + ".def";
}

const Mode Modes[] = {
    {"/M",
     [](int) {
         // The run number is ignored because /M reads and rewrites one file, so out0.def carries
         // the state through all the runs.
         return std::vector<std::string>{"/M", "/O", OutputOf(0)};
     }},
    {"/R",
     [](int run) {
         return std::vector<std::string>{"/R", OutputOf(run - 1), "/O", OutputOf(run)};
     }},
};

// Runs one after the other: gamma leaves, then delta comes; delta never gets
// gamma's ordinal, and gamma, when it comes back, gets its own again.
TEST_F(RetiredLines, ANameThatLeftKeepsItsOrdinalFromRunToRun) {
    for (const Mode& mode : Modes) {
        // The /M pass leaves out0.def behind, so the /R pass would otherwise not begin without an
        // output. Removing a file that does not exist is no error, which covers the first pass.
        std::filesystem::remove(m_dir / OutputOf(0));
        // The file each run writes: under /M always the same.
        const auto written = [&mode](int run) {
            // The second character of the label tells the modes apart, so the labels must stay
            // "/M" and "/R" or this lambda looks at the wrong file.
            return mode.m_pName[1] == 'M' ? OutputOf(0) : OutputOf(run);
        };
        const auto go = [&](int run, const std::vector<std::string>& x) {
            Sources(x);
            std::vector<std::string> args{"/N"};
            // Run 0 has no earlier output to read, so it gets only /O and numbers alpha, beta and
            // gamma 2, 3 and 4.
            if (run == 0) {
                args.insert(args.end(), {"/O", OutputOf(0)});
            } else {
                const std::vector<std::string> reference = mode.m_pReference(run);
                args.insert(args.end(), reference.begin(), reference.end());
            }
            args.push_back("x.obj");
            return Go(args);
        };
        ASSERT_EQ(go(0, {"_alpha", "_beta", "_gamma"}).exitCode, 0);

        CliRun run = go(1, {"_alpha", "_beta"});
        EXPECT_EQ(run.err, Banner() + Removed(4, "gamma")) << mode.m_pName;
        EXPECT_EQ(ModulesOf(Text(written(1))),
                  Section("X.OBJ", Line("alpha", 2) + Line("beta", 3) + Retired("gamma", 4)))
            << mode.m_pName;

        run = go(2, {"_alpha", "_beta", "_delta"});
        EXPECT_EQ(run.err, Banner()) << mode.m_pName << ": the retired line is carried silently";
        EXPECT_EQ(ModulesOf(Text(written(2))),
                  Section("X.OBJ", Line("alpha", 2) + Line("beta", 3) + Line("delta", 5) +
                                       Retired("gamma", 4)))
            << mode.m_pName << ": the new name is numbered above the retired ordinal";

        // Lines follow the order of the symbols in the object, not the ordinals, so gamma with @4
        // stands before beta with @3. Epsilon gets 6, one above delta's 5.
        run = go(3, {"_alpha", "_gamma", "_beta", "_delta", "_epsilon"});
        EXPECT_EQ(run.err, Banner()) << mode.m_pName;
        EXPECT_EQ(ModulesOf(Text(written(3))),
                  Section("X.OBJ", Line("alpha", 2) + Line("gamma", 4) + Line("beta", 3) +
                                       Line("delta", 5) + Line("epsilon", 6)))
            << mode.m_pName << ": a name that comes back gets its ordinal, and its line goes";
    }
}

TEST_F(RetiredLines, WithoutTodaysRulesTheOrdinalIsGivenAgain) {
    Sources({"_alpha", "_beta", "_gamma"});
    ASSERT_EQ(Go({"/O", "a.def", "x.obj"}).exitCode, 0);
    Sources({"_alpha", "_beta"});
    ASSERT_EQ(Go({"/M", "/O", "a.def", "x.obj"}).exitCode, 0);
    // Nothing in this output records that gamma had @4, so the next run takes 4 as the first
    // number above beta's 3.
    EXPECT_EQ(Text("a.def").find("retired"), std::string::npos);
    Sources({"_alpha", "_beta", "_delta"});
    ASSERT_EQ(Go({"/M", "/O", "a.def", "x.obj"}).exitCode, 0);
    EXPECT_NE(Text("a.def").find("  delta @4 NONAME\n"), std::string::npos);

    // If the retired line counted here, beta would get 10; it gets 3, the next after alpha.
    WriteText(m_dir / "ref.def", "  alpha @2\n;  retired: gamma @9\n");
    const CliRun run = Go({"/R", "ref.def", "x.obj"});
    EXPECT_NE(run.out.find("  beta @3 NONAME\n"), std::string::npos)
        << "a retired line is a comment to the ring search";
}

TEST_F(RetiredLines, AModuleThatLeftKeepsItsRetiredLinesUnderItsHeading) {
    Sources({"_alpha", "_zeta"}, {"_beta", "_gamma"});
    ASSERT_EQ(Go({"/N", "/O", "a.def", "x.obj", "y.obj"}).exitCode, 0);
    // y.obj is still in the folder but not among the arguments, which is what makes its module
    // leave.
    CliRun run = Go({"/N", "/M", "/O", "a.def", "x.obj"});
    EXPECT_EQ(run.err, Banner() + Removed(4, "beta") + Removed(5, "gamma"));
    const std::string once = Text("a.def");
    const std::string x = Line("alpha", 2) + Line("zeta", 3);
    EXPECT_EQ(ModulesOf(once),
              Section("X.OBJ", x) + Section("Y.OBJ", Retired("beta", 4) + Retired("gamma", 5)));

    run = Go({"/N", "/M", "/O", "a.def", "x.obj"});
    EXPECT_EQ(run.err, Banner());
    EXPECT_EQ(Text("a.def"), once) << "one more run changes nothing";

    // Delta belongs to X.OBJ, yet it gets 6: the retired 4 and 5 of the absent module count for
    // the numbering too.
    Sources({"_alpha", "_zeta", "_delta"});
    ASSERT_EQ(Go({"/N", "/M", "/O", "a.def", "x.obj"}).exitCode, 0);
    EXPECT_EQ(ModulesOf(Text("a.def")),
              Section("X.OBJ", x + Line("delta", 6)) +
                  Section("Y.OBJ", Retired("beta", 4) + Retired("gamma", 5)));

    // Gamma takes back its retired 5 and eta gets 7, above delta's 6. Beta is still absent, so
    // only its line stays retired.
    Sources({"_alpha", "_zeta", "_delta"}, {"_gamma", "_eta"});
    ASSERT_EQ(Go({"/N", "/M", "/O", "a.def", "x.obj", "y.obj"}).exitCode, 0);
    EXPECT_EQ(ModulesOf(Text("a.def")),
              Section("X.OBJ", x + Line("delta", 6)) +
                  Section("Y.OBJ", Line("gamma", 5) + Line("eta", 7) + Retired("beta", 4)))
        << "the module is back: its retired lines follow its export lines";
}

TEST_F(RetiredLines, DeletingARetiredLineGivesItsOrdinalFree) {
    Sources({"_alpha", "_beta"});
    WriteText(m_dir / "a.def", "EXPORTS\n  alpha @2\n  beta @3\n;  retired: gamma @4\n");
    ASSERT_EQ(Go({"/N", "/M", "/O", "a.def", "x.obj"}).exitCode, 0);
    EXPECT_NE(Text("a.def").find(Retired("gamma", 4)), std::string::npos);

    // With the retired line gone the highest ordinal is beta's 3, so delta gets 4, the number that
    // gamma held.
    WriteText(m_dir / "a.def", "EXPORTS\n  alpha @2\n  beta @3\n");
    Sources({"_alpha", "_beta", "_delta"});
    ASSERT_EQ(Go({"/N", "/M", "/O", "a.def", "x.obj"}).exitCode, 0);
    EXPECT_EQ(ModulesOf(Text("a.def")),
              Section("X.OBJ", Line("alpha", 2) + Line("beta", 3) + Line("delta", 4)));
}

TEST_F(RetiredLines, AComingBackNameWhoseOrdinalIsTakenGetsANewOne) {
    // Beta's export line and gamma's retired line both claim @4. The export line wins, gamma gets
    // 5, and no retired line is left since @4 is in use.
    WriteText(m_dir / "a.def", "EXPORTS\n  alpha @2\n  beta @4\n;  retired: gamma @4\n");
    Sources({"_alpha", "_beta", "_gamma"});
    const CliRun back = Go({"/N", "/R", "a.def", "x.obj"});
    EXPECT_EQ(ModulesOf(back.out),
              Section("X.OBJ", Line("alpha", 2) + Line("beta", 4) + Line("gamma", 5)));
}

} // namespace

namespace {

TEST_F(RetiredLines, ASecondLineOfANameIsRetiredWithoutAWarning) {
    Sources({"_alpha", "_beta"});
    WriteText(m_dir / "a.def", "EXPORTS\n  alpha @5\n  beta @2\n  alpha @6\n");
    // Run 0 reads the hand-written file and run 1 reads the program's own output, where alpha has
    // an export line and a retired line at once. Both must give the same block: the first line,
    // @5, counts and @6 stays reserved.
    for (int run = 0; run < 2; ++run) {
        const CliRun today = Go({"/N", "/M", "/O", "a.def", "x.obj"});
        EXPECT_EQ(today.err, Banner()) << run;
        EXPECT_EQ(ModulesOf(Text("a.def")),
                  Section("X.OBJ", Line("alpha", 5) + Line("beta", 2) + Retired("alpha", 6)))
            << "run " << run << ": no entry holds @6, which stays out of reach";
    }
}

} // namespace
