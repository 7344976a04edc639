// Helpers for tests that run the program's parts inside the test process:
// a scratch folder as the working folder, and standard output captured
// without the banner (which the process's console prints only once).
#pragma once

#include "support/TestFiles.h"
#include "version/Version.h"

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

    // Standard output, for the readers' tests that report to the process's
    // console (StandardDiagnostics); a run of the application in the test
    // process prints on a CMemoryConsole (support/MemoryConsole.h).
    void StartCapture() { ::testing::internal::CaptureStdout(); }
    // Captured standard output, the banner taken out wherever it stands.
    std::string Captured() { return WithoutBanner(::testing::internal::GetCapturedStdout()); }

    static std::string WithoutBanner(std::string captured) {
        std::string text = FoldedLineEnds(std::move(captured));
        const std::string banner = version::BannerText();
        if (auto at = text.find(banner); at != std::string::npos)
            text.erase(at, banner.size());
        return text;
    }
    std::filesystem::path Here(const std::string& name) const { return m_folder / name; }

    TempFolder m_folder;
    std::filesystem::path m_previous;
};
