// Runs with today's rules (/N, /Win64) and exclusion files (/X): the header,
// the streams, the exit status, the numbering and the lines, each beside the
// same run without the new option.
#include "CliHarness.h"
#include "support/CoffBuilder.h"
#include "version/Version.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Each name becomes one symbol, stored exactly as given and in this order, which is the order the
// expected ordinals below follow. The machine value defaults to the x86 one; the /Win64 test
// passes its own.
std::string CoffObject(const std::vector<std::string>& names, std::uint16_t machine = 0x14c) {
    CoffObjectBuilder builder;
    builder.Machine(machine);
    for (const std::string& name : names)
        builder.Symbol(name);
    return builder.Bytes();
}

// Built from the program's own version header, so a version change needs no edit to the expected
// texts.
const std::string Creation32 = "; " + version::CreationLine("Ordsmt32") + "\n";
// The leading newline ends whatever line stands before it: after OldHeader's DESCRIPTION line it
// gives an empty line, and after a bare "LIBRARY " it ends that line.
const std::string Win32Template = "\nCODE      LOADONCALL MOVEABLE DISCARDABLE\n"
                                  "DATA      PRELOAD MOVEABLE SINGLE\nEXPORTS\n\n\n";

// Takes zero or more Module() texts already joined; each brings its own leading newline, so they
// can be put together with a plain +.
std::string Block(const std::string& modules) {
    return "; ORDSMITH_BEGIN:\n;\n" + Creation32 + ";\n\n" + modules + "\n;\n; :ORDSMITH_END\n";
}

// The name is the object's file name in upper case, as the program prints it. Empty lines give the
// heading of a module that exports nothing.
std::string Module(const std::string& name, const std::string& lines) {
    return "\n;----------------  " + name + "  ----------------\n\n" + lines;
}

// Without a library name there is no space after LIBRARY, unlike the old header, which keeps one.
// The comparisons are exact, so the difference matters.
std::string TodayHeader(const std::string& library) {
    return "LIBRARY" + (library.empty() ? "" : " " + library) + "\nEXPORTS\n\n";
}

// The export lines of today's rules: the test objects have no section
// headers, so their symbols are not known to be code and are marked DATA.
std::string Data(std::string text) {
    // " NONAME" is 7 characters, so the insertion lands just before the newline: "  alpha @2
    // NONAME" becomes "  alpha @2 NONAME DATA". The changed line no longer matches the search, so
    // the loop moves on and ends.
    for (std::size_t at = text.find(" NONAME\n"); at != std::string::npos;
         at = text.find(" NONAME\n", at + 1))
        text.insert(at + 7, " DATA");
    return text;
}

// Only the block goes through Data(); the header has no export lines.
std::string TodayDef(const std::string& library, const std::string& modules) {
    return TodayHeader(library) + Data(Block(modules));
}

// For runs with a named output. Runs to standard output have no DESCRIPTION line, so their tests
// join "LIBRARY " and Win32Template themselves.
std::string OldHeader(const std::string& library) {
    return "LIBRARY " + library + "\nDESCRIPTION '" + library + "_DLL'\n" + Win32Template;
}

std::string Message(const std::string& text) {
    return text + "\n\n";
}

// Every test gets its own folder. x.obj and y.obj share _beta on purpose, so that runs over both
// show how a repeated name is numbered: with /N, y.obj adds only gamma @4.
class Today : public ::testing::Test {
protected:
    void SetUp() override {
        WriteText(m_dir / "x.obj", CoffObject({"_alpha", "_beta"}));
        WriteText(m_dir / "y.obj", CoffObject({"_beta", "_gamma"}));
        WriteText(m_dir / "junk.bin", "not an object");
    }
    CliRun Go(const std::vector<std::string>& args, Program program = Program::Ordsmt32) {
        return RunProgram(program, args, m_dir.Path());
    }
    std::string Output(const std::string& name = "a.def") { return ReadWrittenText(m_dir / name); }

    TempFolder m_dir;
};

// What x.obj gives in a fresh run: numbering starts at 2, and the leading underscore of an x86
// name is dropped.
const std::string XModule = Module("X.OBJ", "  alpha @2 NONAME\n  beta @3 NONAME\n");

TEST_F(Today, HeaderAndStreams) {
    CliRun file = Go({"/N", "/Oa.def", "x.obj"});
    EXPECT_EQ(file.exitCode, 0);
    EXPECT_EQ(file.out, "");
    EXPECT_EQ(file.err, Banner());
    EXPECT_EQ(Output(), TodayDef("A", XModule));

    // No /O here, so the text itself goes to standard output and has no library name to take from
    // an output file.
    CliRun piped = Go({"/n", "x.obj", "none.obj"});
    EXPECT_EQ(piped.out, TodayDef("", XModule)) << "standard output holds the text only";
    EXPECT_EQ(piped.err,
              Banner() + Message("Warning w4097: Could not open source file 'NONE.OBJ'"));

    CliRun old = Go({"/Oa.def", "x.obj", "none.obj"});
    EXPECT_EQ(old.exitCode, 0);
    EXPECT_EQ(old.out, Banner() + Message("Warning w4097: Could not open source file 'NONE.OBJ'"));
    EXPECT_EQ(old.err, "");
    EXPECT_EQ(Output(), OldHeader("A") + Block(XModule));
}

TEST_F(Today, HeaderFileAndKeptHeaderAsBefore) {
    WriteText(m_dir / "head.txt", "LIBRARY MINE\nEXPORTS\n");
    ASSERT_EQ(Go({"/N", "/Hhead.txt", "/Oa.def", "x.obj"}).exitCode, 0);
    EXPECT_EQ(Output(), "LIBRARY MINE\nEXPORTS\n\n" + Data(Block(XModule)));

    // The added first line exists only in the old output, so finding it again proves that /M kept
    // the header from there and did not make a new one.
    WriteText(m_dir / "a.def", "; note\n" + Output());
    ASSERT_EQ(Go({"/N", "/M", "/Oa.def", "x.obj"}).exitCode, 0);
    EXPECT_EQ(Output(), "; note\nLIBRARY MINE\nEXPORTS\n\n" + Data(Block(XModule)));
}

TEST_F(Today, UsageAndFlags) {
    CliRun usage = Go({"/N", "/?"});
    EXPECT_EQ(usage.exitCode, 1);
    EXPECT_EQ(usage.out, "");
    EXPECT_EQ(usage.err, Go({"/?"}).out) << "the same usage text, on standard error";

    // Under today's rules /V comments the C++ name only: a C name has no
    // readable declaration.
    WriteText(m_dir / "v.obj", CoffObject({"?f@@YAXH@Z", "_alpha"}));
    // The N inside the group already counts as /N, so the separate /N after it is the duplicate.
    CliRun grouped = Go({"/BNV", "/N", "v.obj"});
    EXPECT_EQ(grouped.err,
              Banner() + Message("Warning w4100: Duplicate option, -N on command line"));
    EXPECT_EQ(CountOf(grouped.out, "\n  ;  "), 1u) << "/V still comments";
    // The test object has no section headers: its symbols are data.
    EXPECT_NE(grouped.out.find("\n  ;  void __cdecl f(int)\n  ?f@@YAXH@Z @2 NONAME DATA\n"),
              std::string::npos);
}

struct StatusCase {
    std::vector<std::string> m_args;
    // A 1 means that no run took place, which holds in both modes; a 2 turns into 0 without /N.
    int m_nToday; // the exit status with /N; without it a run gives 0
    const char* m_pWhy;
};

TEST_F(Today, ExitStatus) {
    const StatusCase cases[] = {
        {{"x.obj"}, 0, "a clean run"},
        {{"x.obj", "none.obj"}, 2, "a source that cannot be opened"},
        {{"x.obj", "junk.bin"}, 2, "a source of no known format"},
        {{"/Onodir/a.def", "x.obj"}, 2, "an output that cannot be written"},
        {{"/Hnone.txt", "x.obj"}, 0, "another warning"},
        {{"/M", "/Onew.def", "x.obj"}, 0, "the first run of /M has no reference"},
        {{"/Xnone.txt", "x.obj"}, 0, "a missing exclusion file is a warning"},
        {{"/Q", "x.obj"}, 2, "an unknown option"},
        {{"none.obj"}, 1, "no run: no source"},
        {{"/?", "x.obj"}, 1, "no run: usage"},
    };
    for (const StatusCase& test : cases) {
        std::vector<std::string> today = test.m_args;
        today.insert(today.begin(), "/N");
        // The /N run must come first: the /M case expects no new.def yet, and the second run may
        // find the one written here.
        EXPECT_EQ(Go(today).exitCode, test.m_nToday) << test.m_pWhy;
        EXPECT_EQ(Go(test.m_args).exitCode, test.m_nToday == 1 ? 1 : 0) << test.m_pWhy;
    }
}

TEST_F(Today, MaintainKeepsThePreviousOutputWhenASourceIsMissing) {
    ASSERT_EQ(Go({"/N", "/Oa.def", "x.obj", "y.obj"}).exitCode, 0);
    const std::string first = Output();
    std::filesystem::remove(m_dir / "y.obj");

    CliRun run = Go({"/N", "/M", "/Oa.def", "x.obj", "y.obj"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(Output(), first) << "y.obj's ordinals stay in the file";
    EXPECT_EQ(run.out, TodayDef("A", XModule + Module("Y.OBJ", ";  retired: gamma @4\n")))
        << "the retired line of a module no longer among the sources, under its old heading";
    EXPECT_EQ(
        run.err,
        Banner() + Message("Warning w4097: Could not open source file 'Y.OBJ'") +
            Message("Warning w4111: Ordinal 4 of the reference is no longer exported: gamma") +
            Message("Error e0020: Output file 'A.DEF' not replaced: a source could not be "
                    "read whole"));

    CliRun old = Go({"/M", "/Oa.def", "x.obj", "y.obj"});
    EXPECT_EQ(old.exitCode, 0);
    EXPECT_EQ(Output(), TodayHeader("A") + Block(XModule))
        << "without /N the output is replaced (its header is kept), its lines without DATA";
}

TEST_F(Today, OrdinalsAreNeverGivenTwice) {
    WriteText(m_dir / "x.obj", CoffObject({"_alpha", "_beta", "_gamma"}));
    ASSERT_EQ(Go({"/N", "/Oa.def", "x.obj"}).exitCode, 0);
    const std::string reference = Output();
    WriteText(m_dir / "x.obj", CoffObject({"_alpha", "_delta"}));

    CliRun run = Go({"/N", "/M", "/Oa.def", "x.obj"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, Banner() +
                           Message("Warning w4111: Ordinal 3 of the reference is no longer "
                                   "exported: beta") +
                           Message("Warning w4111: Ordinal 4 of the reference is no longer "
                                   "exported: gamma"))
        << "no spinner: standard error is no terminal";
    EXPECT_EQ(Output(), TodayDef("A", Module("X.OBJ", "  alpha @2 NONAME\n  delta @5 NONAME\n"
                                                      ";  retired: beta @3\n"
                                                      ";  retired: gamma @4\n")));

    WriteText(m_dir / "a.def", reference);
    ASSERT_EQ(Go({"/M", "/Oa.def", "x.obj"}).exitCode, 0);
    EXPECT_NE(Output().find("  delta @3 NONAME\n"), std::string::npos)
        << "without /N the old ordinal goes to the new name";
}

TEST_F(Today, SpinnerOnlyOnATerminal) {
    HOST_BUILD_ONLY();
    ASSERT_EQ(Go({"/N", "/Oa.def", "x.obj"}).exitCode, 0);
    ChildSettings terminal;
    terminal.m_bStandardErrorTerminal = true;
    const CliRun shown =
        RunProgram(Program::Ordsmt32, {"/N", "/M", "/Oa.def", "x.obj"}, m_dir.Path(), terminal);
    // Two spinner steps, each followed by a carriage return so that the next one overwrites it.
    EXPECT_EQ(shown.err, Banner() + "|\r/\r");
    EXPECT_EQ(Go({"/N", "/M", "/Oa.def", "x.obj"}).err, Banner()) << "standard error is a pipe";
    EXPECT_EQ(Go({"/M", "/Oa.def", "x.obj"}).err, "|\r/\r") << "without /N always";
}

TEST_F(Today, HighestOrdinalOfAReferenceApart) {
    WriteText(m_dir / "ref.txt", "EXPORTS\n  other @ 40\n  alpha @7 ; comment @99\n; gone @90\n");
    CliRun run = Go({"/N", "/R", "ref.txt", "/Oa.def", "x.obj"});
    EXPECT_EQ(run.err, Banner() + Message("Warning w4111: Ordinal 40 of the reference is no longer "
                                          "exported: other"));
    EXPECT_EQ(Output(), TodayDef("A", Module("X.OBJ", "  alpha @7 NONAME\n  beta @41 NONAME\n"
                                                      ";  retired: other @40\n")))
        << "a line that stood under no heading is retired after the last module";
}

TEST_F(Today, OrdinalPastTheExportTable) {
    WriteText(m_dir / "x.obj", CoffObject({"_alpha", "_beta", "_gamma", "_delta"}));
    // Numbering starts at 65534, so beta gets 65535, the last valid ordinal, gamma 65536 and delta
    // 65537. The warning comes once, for the first name past the limit.
    CliRun run = Go({"/N", "/S65534", "x.obj"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, Banner() + Message("Warning w4112: Ordinal 65536 is past 65535, the last "
                                          "a PE export table holds: gamma"));
    EXPECT_NE(run.out.find("  delta @65537 NONAME"), std::string::npos) << "written whole";

    CliRun old = Go({"/S65534", "x.obj"});
    EXPECT_EQ(old.out.find("Warning"), std::string::npos);
}

// Ordinals around 2^31 and the last one, 2^32 - 1: the messages show them
// unsigned, and a name that the numbering reaches after the last ordinal is
// error 22 (the first such name), not a silent bare line.
TEST_F(Today, OrdinalsPastTwoToTheThirtyFirstAndTheLastOrdinal) {
    WriteText(m_dir / "x.obj", CoffObject({"_alpha", "_beta", "_gamma"}));
    struct Case {
        std::string m_first;
        std::string m_lines;   // the module's export lines, numbered ones without DATA
        std::string m_noneFor; // the name of error 22, if any
    } cases[] = {
        {"2147483647",
         "  alpha @2147483647 NONAME\n  beta @2147483648 NONAME\n"
         "  gamma @2147483649 NONAME\n",
         ""},
        {"4294967293",
         "  alpha @4294967293 NONAME\n  beta @4294967294 NONAME\n"
         "  gamma @4294967295 NONAME\n",
         ""},
        {"4294967294", "  alpha @4294967294 NONAME\n  beta @4294967295 NONAME\n  gamma DATA\n",
         "gamma"},
        {"4294967295", "  alpha @4294967295 NONAME\n  beta DATA\n  gamma DATA\n", "beta"},
    };
    for (const Case& c : cases) {
        const CliRun run = Go({"/N", "/S", c.m_first, "x.obj"});
        std::string err = Banner() + Message("Warning w4112: Ordinal " + c.m_first +
                                             " is past 65535, the last a PE export table "
                                             "holds: alpha");
        if (!c.m_noneFor.empty())
            err += Message("Error e0022: Ordinals end at 4294967295: no ordinal is left for '" +
                           c.m_noneFor + "'");
        EXPECT_EQ(run.err, err) << c.m_first;
        EXPECT_EQ(run.exitCode, c.m_noneFor.empty() ? 0 : 2) << c.m_first;
        EXPECT_EQ(run.out, TodayDef("", Module("X.OBJ", c.m_lines))) << c.m_first;

        const CliRun old = Go({"/S", c.m_first, "x.obj"});
        EXPECT_EQ(old.exitCode, 0) << c.m_first;
        EXPECT_EQ(old.out.find("Error"), std::string::npos) << c.m_first;
    }
}

// A name of the reference past 2^31 that has left is reported unsigned; a
// run under /M whose new name finds no ordinal keeps the previous output
// (its text goes to standard output), and without /M writes its output.
TEST_F(Today, NoOrdinalLeftKeepsThePreviousOutputUnderMaintain) {
    WriteText(m_dir / "ref.txt", "EXPORTS\n  alpha @4294967295\n  gone @3000000000\n");
    const CliRun reference = Go({"/N", "/R", "ref.txt", "/Oa.def", "x.obj"});
    EXPECT_EQ(reference.exitCode, 2);
    EXPECT_EQ(reference.err,
              Banner() +
                  Message("Warning w4111: Ordinal 3000000000 of the reference is no longer "
                          "exported: gone") +
                  Message("Warning w4112: Ordinal 4294967295 is past 65535, the last a PE "
                          "export table holds: alpha") +
                  Message("Error e0022: Ordinals end at 4294967295: no ordinal is left for "
                          "'beta'"));
    EXPECT_EQ(Output(), TodayDef("A", Module("X.OBJ", "  alpha @4294967295 NONAME\n  beta DATA\n"
                                                      ";  retired: gone @3000000000\n")));

    const std::string previous = TodayDef("A", Module("X.OBJ", "  alpha @4294967295 NONAME\n"));
    WriteText(m_dir / "a.def", previous);
    const CliRun maintain = Go({"/N", "/M", "/Oa.def", "x.obj"});
    EXPECT_EQ(maintain.exitCode, 2);
    EXPECT_EQ(ReadText(m_dir / "a.def"), previous) << "not replaced";
    EXPECT_EQ(maintain.out,
              TodayDef("A", Module("X.OBJ", "  alpha @4294967295 NONAME\n  beta DATA\n")))
        << "the text goes to standard output";
    EXPECT_NE(maintain.err.find("Error e0022"), std::string::npos);
    EXPECT_EQ(maintain.err.find("Error e0020"), std::string::npos) << "no source was lost";
}

TEST_F(Today, ANameIsExportedOnce) {
    WriteText(m_dir / "z.obj", CoffObject({"alpha", "_alpha"}));
    // A dropped duplicate uses up no ordinal: beta is already @3 from x.obj, so gamma gets 4.
    // Without /N beta is listed again as @4 and gamma moves to 5.
    EXPECT_EQ(Go({"/N", "x.obj", "y.obj", "z.obj"}).out,
              TodayDef("", XModule + Module("Y.OBJ", "  gamma @4 NONAME\n") + Module("Z.OBJ", "")))
        << "once as written: alpha and _alpha give the same line";
    EXPECT_EQ(Go({"x.obj", "y.obj"}).out,
              "LIBRARY " + Win32Template +
                  Block(XModule + Module("Y.OBJ", "  beta @4 NONAME\n  gamma @5 NONAME\n")));
}

// Damaged objects hold names that no export line can hold, and a C variable
// can be named as a .DEF keyword: under today's rules the one is passed over
// with a warning, the other written in quotes; without them every name is
// written bare, as before.
TEST_F(Today, NamesNoDefFileCanHold) {
    const std::vector<std::string> names = {
        "_ok",         "_DATA",   "_",        "_has blank@@", "_tab\tname", "_ctl\x01x",
        "_semi;colon", "_eq=ual", "_EXPORTS", "_Data",        "CODE",       "_a.b"};
    WriteText(m_dir / "b.obj", CoffObject(names));
    WriteText(m_dir / "c.obj", CoffObject({"_has blank@@", "_ctl\x01x", "_last"}));
    WriteText(m_dir / "ex.txt", "_ctl*\n");
    CliRun run = Go({"/N", "/Xex.txt", "b.obj", "c.obj"});
    EXPECT_EQ(run.exitCode, 0);
    const std::string passed = "Warning w4113: Passed over in '";
    const std::string what = "': a name no .DEF file can hold: ";
    EXPECT_EQ(run.err, Banner() + Message(passed + "B.OBJ" + what + "'_'") +
                           Message(passed + "B.OBJ" + what + "'_has\\x20blank@@'") +
                           Message(passed + "B.OBJ" + what + "'_tab\\x09name'") +
                           Message(passed + "B.OBJ" + what + "'_semi;colon'") +
                           Message(passed + "C.OBJ" + what + "'_has\\x20blank@@'"))
        << "an excluded name is no line to hold";
    EXPECT_EQ(run.out, TodayDef("", Module("B.OBJ", "  ok @2 NONAME\n"
                                                    "  \"DATA\" @3 NONAME\n"
                                                    "  \"eq=ual\" @4 NONAME\n"
                                                    "  \"EXPORTS\" @5 NONAME\n"
                                                    "  Data @6 NONAME\n"
                                                    "  \"CODE\" @7 NONAME\n"
                                                    "  a.b @8 NONAME\n") +
                                        Module("C.OBJ", "  last @9 NONAME\n")));

    CliRun old = Go({"b.obj"});
    EXPECT_EQ(old.out, "LIBRARY " + Win32Template +
                           Block(Module("B.OBJ", "  ok @2 NONAME\n  DATA @3 NONAME\n   @4 NONAME\n"
                                                 "  _has blank@@ @5 NONAME\n"
                                                 "  tab\tname @6 NONAME\n  ctl\x01x @7 NONAME\n"
                                                 "  semi;colon @8 NONAME\n  eq=ual @9 NONAME\n"
                                                 "  EXPORTS @10 NONAME\n  Data @11 NONAME\n"
                                                 "  CODE @12 NONAME\n  a.b @13 NONAME\n")))
        << "without /N every name is written bare";

    // A damaged object of the corpus whose one name is empty.
    std::filesystem::copy_file(TestDataDir() / "damaged" / "coff-symbol-count-wraps-32-bits.obj",
                               m_dir / "w.obj");
    CliRun damaged = Go({"/N", "w.obj"});
    EXPECT_EQ(damaged.exitCode, 2);
    EXPECT_EQ(damaged.err, Banner() +
                               Message("Error e0010: Unrecognized OBJ format in file 'W.OBJ'") +
                               Message(passed + "W.OBJ" + what + "''"));
    EXPECT_EQ(damaged.out, TodayDef("", Module("W.OBJ", "")));
    EXPECT_NE(Go({"w.obj"}).out.find("\n   @2 NONAME\n"), std::string::npos);
}

TEST_F(Today, ExclusionFiles) {
    WriteText(m_dir / "x.obj", CoffObject({"_alpha", "_beta", "_bob", "_gamma", "gamma"}));
    WriteText(m_dir / "ex.txt", "; names of no use\n\n  _b*  \r\n_g*ma\n_alph?\n");
    const std::string kept = Module("X.OBJ", "  alpha @2 NONAME\n  gamma @3 NONAME\n");
    EXPECT_EQ(Go({"/N", "/Xex.txt", "x.obj"}).out, TodayDef("", kept));
    EXPECT_EQ(Go({"/X", "ex.txt", "x.obj"}).out, "LIBRARY " + Win32Template + Block(kept))
        << "in every mode, matched against the name as stored; '?' is itself";

    WriteText(m_dir / "all.txt", "*\n");
    EXPECT_EQ(Go({"/N", "/Xall.txt", "x.obj"}).out, TodayDef("", Module("X.OBJ", "")))
        << "the module heading stays";

    CliRun missing = Go({"/N", "/Xnone.txt", "y.obj"});
    EXPECT_EQ(missing.exitCode, 0);
    EXPECT_EQ(missing.err,
              Banner() + Message("Warning w4110: Could not open exclusion file 'NONE.TXT'"));
    EXPECT_EQ(missing.out, TodayDef("", Module("Y.OBJ", "  beta @2 NONAME\n  gamma @3 NONAME\n")));
}

TEST_F(Today, DefaultSetAndItsSwitch) {
    // The first two names are in the set that /N excludes without any /X file; "!defaults" in an
    // exclusion file turns that set off. Excluded names take no ordinal, so alpha moves from 4 to
    // 2.
    WriteText(m_dir / "c.obj",
              CoffObject({"??_C@_05ABCDEFGH@hello?$AA@", "__real@3ff0000000000000", "_alpha"}));
    WriteText(m_dir / "nodefaults.txt", "!defaults\n");
    const std::string all = Module("C.OBJ", "  ??_C@_05ABCDEFGH@hello?$AA@ @2 NONAME\n"
                                            "  __real@3ff0000000000000 @3 NONAME\n"
                                            "  alpha @4 NONAME\n");
    EXPECT_EQ(Go({"/N", "c.obj"}).out, TodayDef("", Module("C.OBJ", "  alpha @2 NONAME\n")));
    EXPECT_EQ(Go({"/N", "/Xnodefaults.txt", "c.obj"}).out, TodayDef("", all));
    EXPECT_EQ(Go({"c.obj"}).out, "LIBRARY " + Win32Template + Block(all));
}

TEST_F(Today, Win64TargetWord) {
    // A missing source is enough to see which stream gets the messages, so this part does not
    // depend on x64 objects being readable.
    CliRun implied = Go({"/WIN64", "none.obj"});
    EXPECT_EQ(implied.exitCode, 1);
    EXPECT_EQ(implied.out, "") << "/Win64 implies /N";
    EXPECT_EQ(implied.err, Banner() +
                               Message("Warning w4097: Could not open source file 'NONE.OBJ'") +
                               Message("Error e0004: No source files supplied"));
    // The later /Win32 also takes back the /N that /win64 implied: the old header returns and the
    // lines have no DATA.
    EXPECT_EQ(Go({"/win64", "/Win32", "x.obj"}).out, "LIBRARY " + Win32Template + Block(XModule))
        << "the last target word wins";

    WriteText(m_dir / "w.obj", CoffObject({"_alpha", "beta"}, 0x8664));
    CliRun run = Go({"/Win64", "w.obj"});
    // Checked only here, so the target word checks above still run in a build without the x64
    // reader.
    if (run.err.find("e0010") != std::string::npos)
        GTEST_SKIP() << "x64 objects are not read by this build";
    EXPECT_EQ(run.out, TodayDef("", Module("W.OBJ", "  _alpha @2 NONAME\n  beta @3 NONAME\n")))
        << "names as stored";
    EXPECT_EQ(Go({"w.obj", "/Win64"}).out, run.out) << "a source named before /Win64 is read too";
}

TEST_F(Today, SixteenBitProgramKeepsErrorEight) {
    // The 16-bit program knows neither option: /N, /Win64 and the N in /BN each give one error on
    // standard output, and the run still ends with 0.
    CliRun run = Go({"/N", "/Win64", "/BN", "x.obj"}, Program::Ordsmith);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    const std::string option = "Error e0008: Unrecognized option in command line: -";
    // Each message is the option text plus its letter and two newlines, hence the 3. Only this
    // opening part is compared, since the run's own text follows it.
    EXPECT_EQ(run.out.substr(0, Banner().size() + 3 * (option.size() + 3)),
              Banner() + Message(option + "N") + Message(option + "W") + Message(option + "N"));
}

} // namespace
