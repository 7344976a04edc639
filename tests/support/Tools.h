// Tests that need a real tool (clang, llvm-readobj, nasm, lld-link, Wine):
// they skip with a message when the tool is missing, except where
// ORDSMITH_REQUIRE_TOOLS is set (CI installs every tool, so nothing skips).
#pragma once

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

// True when `tool` is found on the PATH.
inline bool HaveTool(const std::string& tool) {
    const std::string command = "command -v '" + tool + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

#define REQUIRE_TOOL(tool)                                                                         \
    do {                                                                                           \
        if (!HaveTool(tool)) {                                                                     \
            if (std::getenv("ORDSMITH_REQUIRE_TOOLS") != nullptr)                                  \
                FAIL() << "required tool missing: " << (tool);                                     \
            GTEST_SKIP() << "needs " << (tool) << ", which this machine lacks";                    \
        }                                                                                          \
    } while (false)
