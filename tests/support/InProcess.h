// Helpers for tests that run the program's parts inside the test process:
// a scratch folder as the working folder, and the line ends of what the
// program wrote as line feeds.
#pragma once

#include "support/TestFiles.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

// The smallest COFF object: an Intel 386 header with no symbols.
inline std::string EmptyCoffObject() {
    std::string bytes(20, '\0');
    bytes[0] = '\x4c';
    bytes[1] = '\x01';
    return bytes;
}

// A text the program wrote, its line ends as line feeds: on Windows the
// program ends its lines with CR LF, the expected texts hold LF.
inline std::string FoldedLineEnds(std::string text) {
#if defined(_WIN32)
    std::size_t kept = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' || i + 1 == text.size() || text[i + 1] != '\n')
            text[kept++] = text[i];
    }
    text.resize(kept);
#endif
    return text;
}

class InScratchFolder : public ::testing::Test {
protected:
    void SetUp() override {
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_folder.Path());
    }
    void TearDown() override { std::filesystem::current_path(m_previous); }

    std::filesystem::path Here(const std::string& name) const { return m_folder / name; }

    TempFolder m_folder;
    std::filesystem::path m_previous;
};
