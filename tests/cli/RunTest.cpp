// Whole runs of the programs: standard output, standard error, exit status
// and the output file, compared in full.
#include "CliHarness.h"
#include "support/CoffBuilder.h"
#include "version/Version.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A COFF object whose symbols are all defined externals in section 1.
std::string CoffObject(const std::vector<std::string>& names) {
    CoffObjectBuilder builder;
    for (const std::string& name : names)
        builder.Symbol(name);
    return builder.Bytes();
}

// The creation line names the program that wrote the file, so each of the two programs needs its
// own expected text.
const std::string Creation32 = "; " + version::CreationLine("Ordsmt32") + "\n";
const std::string Creation16 = "; " + version::CreationLine("Ordsmith") + "\n";
// The leading newline ends the "LIBRARY " line when there is no output name, and gives an empty
// line after DESCRIPTION when there is one.
const std::string Win32Template = "\nCODE      LOADONCALL MOVEABLE DISCARDABLE\n"
                                  "DATA      PRELOAD MOVEABLE SINGLE\nEXPORTS\n\n\n";
const std::string Win16Template = "\nEXETYPE   WINDOWS\nCODE      LOADONCALL MOVEABLE DISCARDABLE\n"
                                  "DATA      PRELOAD MOVEABLE SINGLE\nHEAPSIZE 2048\nEXPORTS\n"
                                  "  WEP @1 RESIDENTNAME\n\n\n";

// Runs of Program::Ordsmith must pass Creation16; the default fits Ordsmt32 only.
std::string Block(const std::string& modules, const std::string& creation = Creation32) {
    return "; ORDSMITH_BEGIN:\n;\n" + creation + ";\n\n" + modules + "\n;\n; :ORDSMITH_END\n";
}

// The name is compared as the program shows it: upper-cased when it came from the command line,
// unchanged when it came from an /I file.
std::string Module(const std::string& name, const std::string& lines) {
    return "\n;----------------  " + name + "  ----------------\n\n" + lines;
}

// Two small objects are enough for whole-run comparisons: each test runs the program in its own
// folder and checks the streams, the exit status and the output against texts put together from a
// header, Block() and Module(). SetUp() writes the objects again for each test, so a test may
// overwrite them.
class Run : public ::testing::Test {
protected:
    void SetUp() override {
        // The names cover the forms that matter: "_main" and "_b1" lose their underscore in Win32
        // output, while the C++ name and "_b2@8" are written unchanged.
        WriteText(m_dir / "mylib.obj", CoffObject({"?Create@CMyWnd@@QAEHXZ", "_main"}));
        WriteText(m_dir / "b.obj", CoffObject({"_b1", "_b2@8"}));
    }
    CliRun Go(const std::vector<std::string>& args, Program program = Program::Ordsmt32) {
        return RunProgram(program, args, m_dir.Path());
    }
    std::string Output(const std::string& name = "mylib.def") {
        return ReadWrittenText(m_dir / name);
    }

    TempFolder m_dir;
};

TEST_F(Run, GeneratedWin32HeaderAndOneModule) {
    CliRun run = Go({"/Omylib.def", "mylib.obj"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, Banner());
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(Output(), "LIBRARY MYLIB\nDESCRIPTION 'MYLIB_DLL'\n" + Win32Template +
                            Block(Module("MYLIB.OBJ", "  ?Create@CMyWnd@@QAEHXZ @2 NONAME\n"
                                                      "  main @3 NONAME\n")));
    // The full listing also shows that the run leaves no other file beside its output.
    EXPECT_EQ(FileNames(m_dir.Path()),
              (std::vector<std::string>{"b.obj", "mylib.def", "mylib.obj"}));
}

TEST_F(Run, StandardOutputVerboseWithoutOrdinals) {
    // A first number of 0 turns numbering off, and NONAME goes with it. Options may also follow
    // the source names.
    CliRun run = Go({"b.obj", "/S0", "/V"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    // Without /O there is no name for LIBRARY and no DESCRIPTION line.
    EXPECT_EQ(run.out, "LIBRARY " + Win32Template +
                           Block(Module("B.OBJ", "\n  ;  not unmangle-able: _b1\n  b1\n"
                                                 "\n  ;  not unmangle-able: _b2@8\n  _b2@8\n")));
}

std::string Usage(const std::string& program) {
    return "Usage: " + program + " @commandfile\n       " + program +
           " [[options]] [objectfiles]\n\nOptions:\n\n"
           " @ [commandfile] Use command file for more options\n"
           "/B Suppress copyright message\n"
           "/H [headerfile] Use <headerfile> for .DEF header\n"
           "/I [modulefile] Get module names from CR-delimited <modulefile>\n"
           "/O [outfile] Send output to <outfile>\n"
           "/M Maintain ordinal numbering in the current <outfile>\n"
           "/P [padcount] Set padding for each modules's ordinals\n"
           "/R [referncefile] Preserve ordinals as found in <referencefile>\n"
           "/S [firstnumber] Set beginning ordinal number\n"
           "/V Verbose output (unmangle names as comments in the EXPORTS section)\n"
           "/Win16 Produce .DEF file for Win16 target\n"
           "/Win32 Produce .DEF file for Win32 target\n"
           "/? Display brief usage summary\n";
}

TEST_F(Run, NoRunTakesPlace) {
    CliRun none = Go({});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(none.out, Banner() + Usage("Ordsmt32"));
    EXPECT_EQ(none.err, "");

    // The banner is expected in spite of /B, because an error message brings it back.
    CliRun options = Go({"/V", "/B"});
    EXPECT_EQ(options.exitCode, 1);
    EXPECT_EQ(options.out, Banner() + "Error e0004: No source files supplied\n\n");

    // /? wins over a command line that is otherwise complete: usage is shown, the status is 1 and
    // nothing is written.
    CliRun help = Go({"/B", "/Omylib.def", "mylib.obj", "/?"});
    EXPECT_EQ(help.exitCode, 1);
    EXPECT_EQ(help.out, none.out) << "/B does not keep the banner from the usage";
    EXPECT_FALSE(std::filesystem::exists(m_dir / "mylib.def")) << "no output is written";

    CliRun small = Go({}, Program::Ordsmith);
    EXPECT_EQ(small.exitCode, 1);
    EXPECT_EQ(small.out, Banner() + Usage("Ordsmith"));
}

// Built from Win32Template during start-up, so it has to stay below it: constants in one source
// file are initialized in order of definition.
const std::string MyLibHeader = "LIBRARY MYLIB\nDESCRIPTION 'MYLIB_DLL'\n" + Win32Template;

TEST_F(Run, MaintainKeepsOrdinalsAndTheLinesAboveTheBlock) {
    // /P5 leaves a gap of five between modules: MYLIB.OBJ ends at 3, the next number would be 4,
    // and 4 + 5 gives 9 for b1.
    ASSERT_EQ(Go({"/Omylib.def", "/P5", "mylib.obj", "b.obj"}).exitCode, 0);
    const std::string first = Output();
    EXPECT_EQ(first, MyLibHeader + Block(Module("MYLIB.OBJ", "  ?Create@CMyWnd@@QAEHXZ @2 NONAME\n"
                                                             "  main @3 NONAME\n") +
                                         Module("B.OBJ", "  b1 @9 NONAME\n  _b2@8 @10 NONAME\n")));
    // The user adds a note above the block and text after it; b1 goes, b3 comes.
    WriteText(m_dir / "mylib.def", "; kept note\n" + first + "trailing text\n");
    // The free 9 of b1 is not given to b3. New numbers start above the highest one kept, 10, and
    // the padding before the second module turns 11 into 16.
    WriteText(m_dir / "b.obj", CoffObject({"_b2@8", "_b3"}));

    CliRun run = Go({"/M", "/Omylib.def", "/P5", "mylib.obj", "b.obj"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, Banner());
    // Progress marks go to standard error, each followed by a carriage return so that the next one
    // overwrites it on a terminal.
    EXPECT_EQ(run.err, "|\r/\r-\r\\\r");
    const std::string second = Output();
    // The note above the block survives, while the text after the end marker is dropped.
    EXPECT_EQ(second, "; kept note\n" + MyLibHeader +
                          Block(Module("MYLIB.OBJ", "  ?Create@CMyWnd@@QAEHXZ @2 NONAME\n"
                                                    "  main @3 NONAME\n") +
                                Module("B.OBJ", "  _b2@8 @10 NONAME\n  b3 @16 NONAME\n")));

    ASSERT_EQ(Go({"/M", "/Omylib.def", "/P5", "mylib.obj", "b.obj"}).exitCode, 0);
    EXPECT_EQ(Output(), second) << "a second run with /M changes nothing";
}

TEST_F(Run, ReferenceFileApartFromTheOutput) {
    // The first name has an "@" of its own and a space before its number, and the second line has
    // another "@" after the semicolon. Read rightly they give 40 and 7, not 8 or 99; the new names
    // then get 41 and 42, above the highest.
    WriteText(m_dir / "ref.txt", "_b2@8 @ 40\nmain @7 ; comment @99\n");
    CliRun run = Go({"/B", "/R", "ref.txt", "/O", "out.def", "b.obj", "mylib.obj"});
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(Output("out.def"),
              "LIBRARY OUT\nDESCRIPTION 'OUT_DLL'\n" + Win32Template +
                  Block(Module("B.OBJ", "  b1 @41 NONAME\n  _b2@8 @40 NONAME\n") +
                        Module("MYLIB.OBJ", "  ?Create@CMyWnd@@QAEHXZ @42 NONAME\n"
                                            "  main @7 NONAME\n")));
}

TEST_F(Run, ReferenceProblems) {
    // /M takes its reference from /O, which is absent here. The error does not stop the run: the
    // status stays 0 and numbering starts at the 9 of /S.
    CliRun noName = Go({"/M", "b.obj", "/S9"});
    EXPECT_EQ(noName.exitCode, 0);
    EXPECT_EQ(noName.out, Banner() + "Error e0011: No reference filename supplied\n\n" +
                              "LIBRARY " + Win32Template +
                              Block(Module("B.OBJ", "  b1 @9 NONAME\n  _b2@8 @10 NONAME\n")));

    CliRun missing = Go({"/M", "/Onew.def", "b.obj"});
    // Messages show the name upper-cased, but the file is written under the name as typed.
    EXPECT_EQ(missing.out, Banner() + "Warning w4099: Could not open reference file 'NEW.DEF'\n\n");
    EXPECT_EQ(Output("new.def"), "LIBRARY NEW\nDESCRIPTION 'NEW_DLL'\n" + Win32Template +
                                     Block(Module("B.OBJ", "  b1 @2 NONAME\n  _b2@8 @3 NONAME\n")));
}

TEST_F(Run, OutputThatCannotBeWrittenGoesToStandardOutput) {
    // The header is still made from the name given with /O, even though the text ends up on
    // standard output.
    const std::string text = "LIBRARY X\nDESCRIPTION 'X_DLL'\n" + Win32Template +
                             Block(Module("B.OBJ", "  b1 @2 NONAME\n  _b2@8 @3 NONAME\n"));
    CliRun missingFolder = Go({"/Onodir/x.def", "b.obj"});
    EXPECT_EQ(missingFolder.exitCode, 0);
    EXPECT_EQ(missingFolder.out,
              Banner() + "Error e0003: Could not open output file 'NODIR/X.DEF' for writing\n\n" +
                  text);

    // A folder of that name cannot be opened as an output file. It must still be there afterwards,
    // with no extra file beside it.
    std::filesystem::create_directory(m_dir / "x.def");
    CliRun folder = Go({"/Ox.def", "b.obj"});
    EXPECT_EQ(folder.out,
              Banner() + "Error e0003: Could not open output file 'X.DEF' for writing\n\n" + text);
    EXPECT_TRUE(std::filesystem::is_directory(m_dir / "x.def"));
    EXPECT_EQ(FileNames(m_dir.Path()), (std::vector<std::string>{"b.obj", "mylib.obj", "x.def"}));
}

TEST_F(Run, HeaderFileAndTargets) {
    WriteText(m_dir / "head.txt", "LIBRARY MINE\r\nEXPORTS\n");
    CliRun copied = Go({"/B", "/Hhead.txt", "/Oout.def", "b.obj"});
    EXPECT_EQ(copied.out, "");
    EXPECT_EQ(Output("out.def"), "LIBRARY MINE\nEXPORTS\n\n" +
                                     Block(Module("B.OBJ", "  b1 @2 NONAME\n  _b2@8 @3 NONAME\n")));

    // No message tells of the missing header file; the generated Win16 header takes its place. The
    // warning is about COFF input for a Win16 target, where "_b1" also keeps its underscore.
    CliRun missing = Go({"/B", "/Hnone.txt", "/Win16", "/Oout.def", "b.obj"});
    EXPECT_EQ(missing.out,
              Banner() + "Warning w4101: Possible object file format mismatch: B.OBJ\n\n");
    EXPECT_EQ(Output("out.def"),
              "LIBRARY OUT\nDESCRIPTION 'OUT_DLL'\n" + Win16Template +
                  Block(Module("B.OBJ", "  _b1 @2 NONAME\n  _b2@8 @3 NONAME\n")));
}

TEST_F(Run, SixteenBitSettings) {
    // Ordsmith keeps ordinals in 16 bits, so 70000 becomes 70000 - 65536 = 4464. Counting up from
    // 65535 wraps to 0, which means no ordinal, so b1 and _b2@8 are written without one.
    WriteText(m_dir / "ref.txt", "_main @ 70000\n");
    CliRun run =
        Go({"/B", "/R", "ref.txt", "/S", "65535", "mylib.obj", "b.obj"}, Program::Ordsmith);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "LIBRARY " + Win32Template +
                           Block(Module("MYLIB.OBJ", "  ?Create@CMyWnd@@QAEHXZ @65535 NONAME\n"
                                                     "  main @4464 NONAME\n") +
                                     Module("B.OBJ", "  b1\n  _b2@8\n"),
                                 Creation16));

    CliRun wrapped = Go({"/B", "/S", "70000", "b.obj"}, Program::Ordsmith);
    EXPECT_EQ(wrapped.out,
              "LIBRARY " + Win32Template +
                  Block(Module("B.OBJ", "  b1 @4464 NONAME\n  _b2@8 @4465 NONAME\n"), Creation16));
    // 65536 wraps to 0 and so acts like /S0.
    CliRun off = Go({"/B", "/S", "65536", "b.obj"}, Program::Ordsmith);
    EXPECT_EQ(off.out,
              "LIBRARY " + Win32Template + Block(Module("B.OBJ", "  b1\n  _b2@8\n"), Creation16));
}

TEST_F(Run, ModuleFilesAndDuplicates) {
    // The space before the name and the empty line are skipped. The same object listed twice makes
    // two modules, and its names are numbered again, 2 and 3, then 4 and 5.
    WriteText(m_dir / "mods.txt", " b.obj\n\nb.obj\n");
    CliRun run = Go({"/B", "/I", "mods.txt"});
    EXPECT_EQ(run.out, "LIBRARY " + Win32Template +
                           Block(Module("b.obj", "  b1 @2 NONAME\n  _b2@8 @3 NONAME\n") +
                                 Module("b.obj", "  b1 @4 NONAME\n  _b2@8 @5 NONAME\n")));
}

} // namespace
