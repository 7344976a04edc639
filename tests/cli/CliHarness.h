// Runs the built programs as a user would and captures everything they do:
// standard output, standard error, exit status and the files they leave.
#pragma once

#include "support/TestFiles.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct CliRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

enum class Program { Ordsmt32, Ordsmith };

// Runs a program with the arguments in the folder `cwd`. The environment
// variable ORDSMITH_TEST_RUNNER, when set, is a command put in front of the
// program (for instance an emulator); its line ends are then folded to LF.
CliRun RunProgram(Program program, const std::vector<std::string>& args,
                  const std::filesystem::path& cwd);

// tests/data of the source tree.
std::filesystem::path TestDataDir();
// The banner the programs print above their first output line.
std::string Banner();
