// Runs the built programs as a user would and captures everything they do:
// standard output, standard error, exit status and the files they leave.
#pragma once

#include "support/TestFiles.h"

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct CliRun {
    int exitCode = -1;
    std::string out;
    std::string err;
    // Standard output as the program wrote it, before any folding of line ends.
    std::string rawOut;
};

enum class Program { Ordsmt32, Ordsmith };

// Settings of the program's process for tests of failures that only the
// system can cause.
struct ChildSettings {
    // RLIMIT_FSIZE in bytes, with SIGXFSZ ignored: a write past the limit
    // fails (EFBIG) instead of ending the process.
    std::optional<std::uint64_t> m_nFileSizeLimit;
    // Runs the program as this user and group, without supplementary
    // groups (a test running as root gives up its privileges this way).
    std::optional<std::pair<unsigned, unsigned>> m_user;
    // RLIMIT_AS in bytes: an allocation that would take the process's
    // address space past it fails.
    std::optional<std::uint64_t> m_nAddressSpaceLimit;
    // Standard error is a pseudo-terminal (in raw mode, so that the text
    // arrives unchanged) instead of a pipe.
    bool m_bStandardErrorTerminal = false;
};

// Runs a program with the arguments in the folder `cwd`. The environment
// variable ORDSMITH_TEST_RUNNER, when set, is a command put in front of the
// program (for instance an emulator); its line ends are then folded to LF.
// ORDSMITH_TEST_ORDSMT32, when set, names the program run for Ordsmt32 in
// place of the one built beside the tests (Ordsmt32.exe of the cross build,
// with ORDSMITH_TEST_RUNNER=wine); the runner is then for that program
// only, and ordsmith stays the host build.
CliRun RunProgram(Program program, const std::vector<std::string>& args,
                  const std::filesystem::path& cwd, const ChildSettings& settings = {});

// True when the programs run under ORDSMITH_TEST_RUNNER.
bool RunningUnderRunner();

// A text file that the program wrote, its line ends folded to LF under
// ORDSMITH_TEST_RUNNER like its standard output (the Windows program writes
// CR LF), so that a test compares it with the same text on every host.
std::string ReadWrittenText(const std::filesystem::path& path);
// True when the program under test is the Windows program (a name ending
// in ".exe" in ORDSMITH_TEST_ORDSMT32).
bool TestingWindowsProgram();

// At the start of a test that only makes sense for the host build of
// Ordsmt32 (POSIX permissions, for instance): skips it under a runner.
#define HOST_BUILD_ONLY()                                                                          \
    do {                                                                                           \
        if (RunningUnderRunner())                                                                  \
            GTEST_SKIP() << "host build only; the programs run under ORDSMITH_TEST_RUNNER";        \
    } while (false)

// At the start of a test of the Windows program: skips it unless the tests
// run Ordsmt32.exe.
#define WINDOWS_PROGRAM_ONLY()                                                                     \
    do {                                                                                           \
        if (!TestingWindowsProgram())                                                              \
            GTEST_SKIP() << "runs against Ordsmt32.exe only (ORDSMITH_TEST_ORDSMT32, "             \
                            "ORDSMITH_TEST_RUNNER=wine)";                                          \
    } while (false)

// tests/data of the source tree.
std::filesystem::path TestDataDir();
// The banner the programs print above their first output line.
std::string Banner();
// An expected output of tests/data (a *.expected file): its text with the
// programs' version in place of each VersionMark, so that the files hold
// what the programs write but no version.
inline constexpr std::string_view VersionMark = "@ORDSMITH_VERSION_TEXT@";
std::string ReadExpectedText(const std::filesystem::path& path);
