// Runs under a limit on the address space (host build only: Wine needs more
// address space than any limit that the program would meet, and the
// sanitizers' and valgrind's own reservations pass every such limit). From a
// limit that the run does not fit in, up by a step until a run fits, every
// run that does not fit ends with error 21 last on its diagnostics' stream
// and exit status 2, in every mode, and leaves the previous output byte for
// byte and no other file beside it, whether memory ran out while reading
// (on the reading pass's threads), numbering against the previous output or
// writing (on the writer's workers).
#include "CliHarness.h"
#include "support/CoffBuilder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#if __has_include(<valgrind/valgrind.h>)
#include <valgrind/valgrind.h>
#endif

namespace {

// A limit is no test where the process's own tools reserve address space.
bool ReservesAddressSpace() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    return true;
#endif
#endif
#if defined(RUNNING_ON_VALGRIND)
    if (RUNNING_ON_VALGRIND)
        return true;
#endif
    return false;
}

constexpr std::uint64_t MiB = std::uint64_t{1} << 20;
// A run of the program with a few names fits in this.
constexpr std::uint64_t LowestLimit = 16 * MiB;
constexpr std::uint64_t LimitStep = 2 * MiB;
constexpr std::uint64_t HighestLimit = 1024 * MiB;

const std::string OutOfMemoryMessage =
    "Error e0021: Out of memory: the run is stopped and no output file was changed\n\n";

// `count` public names of `length` characters or more, each one its own.
std::string ObjectOfNames(std::size_t count, std::size_t length, const std::string& prefix) {
    CoffObjectBuilder builder;
    for (std::size_t i = 0; i < count; ++i) {
        std::string name = prefix;
        name.append(std::to_string(i)).append(length, 'q');
        builder.Symbol(name);
    }
    return builder.Bytes();
}

// An earlier output of today's rules that holds `count` long names.
std::string PreviousOutput(std::size_t count) {
    std::string text = "LIBRARY OUT\nEXPORTS\n\n; ORDSMITH_BEGIN:\n;\n;\n;\n\n"
                       ";----------------  A.OBJ  ----------------\n\n";
    for (std::size_t i = 0; i < count; ++i)
        text.append("  _old")
            .append(std::to_string(i))
            .append(300, 'r')
            .append(" @")
            .append(std::to_string(i + 2))
            .append(" NONAME DATA\n");
    return text + "\n;\n; :ORDSMITH_END\n";
}

class OutOfMemory : public ::testing::Test {
protected:
    void SetUp() override {
        if (RunningUnderRunner() || ReservesAddressSpace())
            GTEST_SKIP() << "host build only, without sanitizers or valgrind";
    }

    // Runs `args` under rising limits, the output out.def holding `previous`
    // before each run, until a run fits; checks every run that did not.
    void ExpectEveryFailureClean(const std::vector<std::string>& args, const std::string& previous,
                                 bool today) {
        const std::filesystem::path output = m_dir / "out.def";
        int failures = 0;
        for (std::uint64_t limit = LowestLimit; limit <= HighestLimit; limit += LimitStep) {
            WriteText(output, previous);
            ChildSettings settings;
            settings.m_nAddressSpaceLimit = limit;
            const CliRun run = RunProgram(Program::Ordsmt32, args, m_dir.Path(), settings);
            const std::string at = std::to_string(limit / MiB) + " MiB";
            if (run.exitCode == 0) {
                EXPECT_GT(failures, 0) << "the input fits in the lowest limit";
                EXPECT_NE(ReadText(output), previous) << at;
                return;
            }
            ++failures;
            const std::string& diagnostics = today ? run.err : run.out;
            ASSERT_EQ(run.exitCode, 2) << at << "\n" << run.err;
            ASSERT_TRUE(diagnostics.ends_with(OutOfMemoryMessage)) << at << "\n" << diagnostics;
            EXPECT_EQ(CountOf(diagnostics, "e0021"), 1u) << at;
            ASSERT_EQ(ReadText(output), previous) << at;
            ASSERT_EQ(FileNames(m_dir.Path()).size(), m_nFiles) << at << ": a file left behind";
        }
        ADD_FAILURE() << "no run fitted in " << HighestLimit / MiB << " MiB";
    }

    // The files of the folder (inputs and out.def) once the inputs are written.
    void CountFiles() { m_nFiles = FileNames(m_dir.Path()).size() + 1; }

    TempFolder m_dir;
    std::size_t m_nFiles = 0;
};

// 70 sources (one object named 70 times) are read on two threads.
TEST_F(OutOfMemory, WhileReadingOnThreads) {
    WriteText(m_dir / "names.obj", ObjectOfNames(1000, 300, "_n"));
    CountFiles();
    std::vector<std::string> args = {"/N", "/O", "out.def"};
    args.insert(args.end(), 70, "names.obj");
    ExpectEveryFailureClean(args, "previous output\n", true);
}

// The previous output of 40,000 long names is read back under /M.
TEST_F(OutOfMemory, WhileNumberingAgainstThePreviousOutput) {
    WriteText(m_dir / "a.obj", ObjectOfNames(3, 1, "_a"));
    CountFiles();
    ExpectEveryFailureClean({"/N", "/M", "/O", "out.def", "a.obj"}, PreviousOutput(40000), true);
}

// 12,000 long names are written by the writer's workers, with /V, under
// today's rules and without them.
TEST_F(OutOfMemory, WhileWritingOnWorkers) {
    WriteText(m_dir / "names.obj", ObjectOfNames(12000, 500, "?w"));
    CountFiles();
    ExpectEveryFailureClean({"/N", "/V", "/O", "out.def", "names.obj"}, "previous output\n", true);
    ExpectEveryFailureClean({"/V", "/O", "out.def", "names.obj"}, "previous output\n", false);
}

} // namespace
