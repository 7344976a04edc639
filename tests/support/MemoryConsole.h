// A console whose standard output and standard error are texts in memory,
// for the tests that run the application in the test process: each run's
// banner, diagnostics, spinner and .DEF text, as the program writes them.
#pragma once

#include "app/Diagnostics.h"
#include "platform/TextWriter.h"
#include "support/InProcess.h"
#include "version/Version.h"

#include <gtest/gtest.h>
#include <string>

// `text` (its line ends as line feeds) without the banner, which a console
// prints before anything else on its diagnostics' stream; a banner anywhere
// else fails the test.
inline std::string AfterBanner(std::string text) {
    const std::string banner = version::BannerText();
    if (text.starts_with(banner))
        text.erase(0, banner.size());
    EXPECT_EQ(text.find(banner), std::string::npos) << "a banner after the first output";
    return text;
}

class CMemoryConsole {
public:
    // `bErrorIsTerminal`: standard error counts as a terminal.
    explicit CMemoryConsole(bool bErrorIsTerminal = false)
        : m_console(m_outWriter, m_errWriter, bErrorIsTerminal) {}
    CMemoryConsole(const CMemoryConsole&) = delete;
    CMemoryConsole& operator=(const CMemoryConsole&) = delete;

    CConsoleDiagnostics& Console() { return m_console; }
    // What each stream holds so far, its line ends as line feeds.
    std::string WholeOut() {
        m_outWriter.Flush();
        return FoldedLineEnds(m_strOut);
    }
    std::string WholeErr() {
        m_errWriter.Flush();
        return FoldedLineEnds(m_strErr);
    }
    // What standard output got since the last call, taken out of it.
    std::string TakeOut() {
        m_outWriter.Flush();
        std::string text = FoldedLineEnds(std::move(m_strOut));
        m_strOut.clear();
        return text;
    }
    // The same without the banner at its start.
    std::string Out() { return AfterBanner(WholeOut()); }
    std::string Err() { return AfterBanner(WholeErr()); }

private:
    std::string m_strOut;
    std::string m_strErr;
    CTextWriter m_outWriter{m_strOut};
    CTextWriter m_errWriter{m_strErr};
    CConsoleDiagnostics m_console;
};
