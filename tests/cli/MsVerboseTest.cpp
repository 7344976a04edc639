// /V over a COFF object made by clang for the Microsoft C++ ABI: every
// comment line holds the declaration its public name decodes to, or the
// fall-back text when it does not decode.
#include "CliHarness.h"

#include <gtest/gtest.h>

namespace {

TEST(MsVerbose, CommentsOfMicrosoftSchemeNames) {
    // shapes.obj comes from shapes.cpp; see make.sh there.
    const std::filesystem::path folder = TestDataDir() / "ms";
    const CliRun run = RunProgram(Program::Ordsmt32, {"/B", "/V", "shapes.obj"}, folder);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, ReadExpectedText(folder / "verbose.expected"));
}

} // namespace
