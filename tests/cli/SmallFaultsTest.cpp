// Whole runs around the edges of the inputs: output names at the system's
// limit on a name, command files that name themselves or each other over and
// over, and libraries whose members' tables point outside them.
#include "CliHarness.h"
#include "support/CoffBuilder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class SmallFaults : public ::testing::Test {
protected:
    void SetUp() override {
        WriteText(m_dir / "a.obj", CoffObjectBuilder().Symbol("_a_function").Bytes());
    }
    CliRun Go(const std::vector<std::string>& args) {
        return RunProgram(Program::Ordsmt32, args, m_dir.Path());
    }

    TempFolder m_dir;
};

// The new file beside the output has a short name of its own: an output
// name of up to 255 bytes is written, and no other file stays.
TEST_F(SmallFaults, OutputNamesUpToTheLimitOfANameAreWritten) {
    for (const std::size_t length : {1, 200, 255}) {
        TempFolder dir;
        WriteText(dir / "a.obj", CoffObjectBuilder().Symbol("_a_function").Bytes());
        const std::string name(length, 'o');
        const CliRun run = RunProgram(Program::Ordsmt32, {"/B", "/O" + name, "a.obj"}, dir.Path());
        EXPECT_EQ(run.exitCode, 0) << length;
        EXPECT_EQ(run.out, "") << length;
        EXPECT_NE(ReadWrittenText(dir / name).find("a_function @2 NONAME\n"), std::string::npos)
            << length;
        EXPECT_EQ(FileNames(dir.Path()), (std::vector<std::string>{"a.obj", name})) << length;
    }
}

} // namespace
