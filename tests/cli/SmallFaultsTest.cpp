// Whole runs around the edges of the inputs: output names at the system's
// limit on a name, command files that name themselves or each other over and
// over, and libraries whose members' tables point outside them.
#include "CliHarness.h"
#include "support/CoffBuilder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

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

// A command file that names itself under other spellings is read once; files
// that each name the next one twice are read at most 1024 times in a run.
TEST_F(SmallFaults, CommandFilesThatNameThemselvesOrEachOtherOverAndOver) {
    std::filesystem::create_directory(m_dir / "d");
    WriteText(m_dir / "d" / "spell.rsp", "@d/spell.rsp\n@d//spell.rsp\n@d///spell.rsp\na.obj\n");
    constexpr int Depth = 11;
    for (int i = 0; i <= Depth; ++i) {
        std::string text;
        for (int twice = 0; i < Depth && twice < 2; ++twice)
            text.append("@f").append(std::to_string(i + 1)).append("\n");
        std::string name = "f";
        name += std::to_string(i);
        WriteText(m_dir / name, text);
    }
    const CliRun run = Go({"/B", "/Oout.def", "@d/spell.rsp", "@f0"});
    EXPECT_EQ(CountOf(run.out, "Could not find options file 'D/"), 3u) << run.out.substr(0, 400);
    // 2^12 - 1 readings of f0 ... f11 asked for: the 1023 left after
    // d/spell.rsp are done, and the 4 files named after them give error 9.
    EXPECT_EQ(CountOf(run.out, "Could not find options file 'F"), 4u);
    EXPECT_NE(ReadWrittenText(m_dir / "out.def").find("a_function @2 NONAME\n"), std::string::npos);
}

#if !defined(_WIN32)
// A command file that is a pipe (@/dev/stdin, a shell's <(...)) gives its
// lines once: the program reads each command file once, whatever the
// command line asks of it later.
TEST(CommandFilePipe, IsReadOnce) {
    HOST_BUILD_ONLY();
    TempFolder dir;
    WriteText(dir / "a.obj", CoffObjectBuilder().Symbol("_a_function").Bytes());
    const std::filesystem::path pipe = dir / "list.rsp";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // The writer waits for the program to open the pipe, gives its lines,
    // and is gone.
    std::thread writer([&pipe] {
        std::ofstream out(pipe);
        out << "/Win32\na.obj\n";
    });
    const CliRun run = RunProgram(Program::Ordsmt32, {"/B", "@list.rsp"}, dir.Path());
    writer.join();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("a_function @2 NONAME\n"), std::string::npos) << run.out;
}
#endif

} // namespace
