// Text lines are read whole, however long: a long name keeps its ordinal
// under /M, and a long command-file line is one word.
#include "CliHarness.h"
#include "support/CoffBuilder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class LongLines : public ::testing::Test {
protected:
    CliRun Go(const std::vector<std::string>& args) {
        return RunProgram(Program::Ordsmt32, args, m_dir.Path());
    }

    TempFolder m_dir;
};

// The longest name an object gives, 511 characters, makes an export line
// longer than 510: its name and its "@n" are on one line all the same.
TEST_F(LongLines, ALongNameKeepsItsOrdinalUnderMaintain) {
    const std::string name(511, 'n');
    WriteText(m_dir / "a.obj", CoffObjectBuilder().Symbol("_b1").Symbol(name).Bytes());
    WriteText(m_dir / "out.def", "; ORDSMITH_BEGIN:\n  " + name + " @7 NONAME\n  b1 @9 NONAME\n");
    for (int run = 0; run < 2; ++run) {
        const CliRun result = Go({"/B", "/M", "/Oout.def", "a.obj"});
        ASSERT_EQ(result.exitCode, 0) << result.out;
        const std::string text = ReadWrittenText(m_dir / "out.def");
        EXPECT_NE(text.find("\n  " + name + " @7 NONAME\n"), std::string::npos) << "run " << run;
        EXPECT_NE(text.find("\n  b1 @9 NONAME\n"), std::string::npos) << "run " << run;
    }
}

// A reference line longer than the reader's buffer, with the name at its
// end, across the place where a piece of 510 characters ended once.
TEST_F(LongLines, ANameAtTheEndOfAVeryLongReferenceLine) {
    WriteText(m_dir / "a.obj", CoffObjectBuilder().Symbol("_b1").Bytes());
    WriteText(m_dir / "ref.def", std::string(196 * 510 - 2, 'x') + " b1 @12\n");
    const CliRun run = Go({"/B", "/Rref.def", "/Oout.def", "a.obj"});
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(ReadWrittenText(m_dir / "out.def").find("\n  b1 @12 NONAME\n"), std::string::npos);
}

// A command-file line of 600 characters is one source name, shown whole.
TEST_F(LongLines, ALongCommandFileLineIsOneWord) {
    const std::string source(600, 'S'); // command-file words are shown upper-cased
    WriteText(m_dir / "cmd.rsp", "/B\n" + source + "\n");
    const CliRun run = Go({"@cmd.rsp"});
    EXPECT_EQ(run.out, Banner() + "Warning w4097: Could not open source file '" + source +
                           "'\n\nError e0004: No source files supplied\n\n");
}

} // namespace
