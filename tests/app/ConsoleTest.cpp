// The console of a run: the spinner drawn from the progress that the
// numbering reports, and the banner, which each console prints once, before
// its first output on the diagnostics' stream.
#include "app/Diagnostics.h"
#include "support/MemoryConsole.h"
#include "version/Version.h"

#include <gtest/gtest.h>
#include <string>

namespace {

const CRunRules Older{};
// Differs from the older rules in this one member; the others keep their defaults.
const CRunRules Today{.m_bToday = 1};

TEST(Console, TheSpinnerIsDrawnWhereTheRulesSay) {
    struct Case {
        const char* what;
        CRunRules rules;
        bool terminal;
        const char* err;
    };
    // Five steps: the fifth comes round to the first character again.
    const char* const Drawn = "|\r/\r-\r\\\r|\r";
    const Case cases[] = {
        {"older rules, no terminal", Older, false, Drawn},
        {"older rules, a terminal", Older, true, Drawn},
        {"today's rules, a terminal", Today, true, Drawn},
        {"today's rules, no terminal", Today, false, ""},
    };
    for (const Case& c : cases) {
        CMemoryConsole console(c.terminal);
        // The rules must be set before the first step, since they decide whether it is drawn.
        console.Console().Follow(c.rules);
        for (int i = 0; i < 5; ++i)
            console.Console().Progress();
        console.Console().Flush();
        // The exact match also shows that progress alone prints no banner.
        EXPECT_EQ(console.WholeErr(), c.err) << c.what;
        EXPECT_EQ(console.WholeOut(), "") << c.what;
    }
}

TEST(Console, EachConsolePrintsTheBannerOnceBeforeItsFirstDiagnostic) {
    const std::string banner = version::BannerText();
    const std::string first = DiagnosticText(CDiagnostic::WithLetter(ErrOption, 'Q'));
    const std::string second = DiagnosticText(CDiagnostic::WithText(WarnSourceFile, "A.OBJ"));
    for (const CRunRules& rules : {Older, Today}) {
        // The second console must print a banner again: having printed it is a state of the
        // console, not of the process.
        for (int run = 0; run < 2; ++run) {
            CMemoryConsole console;
            console.Console().Follow(rules);
            console.Console().Report(CDiagnostic::WithLetter(ErrOption, 'Q'));
            // Has nothing left to print, because the first report already brought the banner.
            console.Console().ShowBanner();
            console.Console().Report(CDiagnostic::WithText(WarnSourceFile, "A.OBJ"));
            const std::string stream = banner + first + second;
            // Today's rules send banner and diagnostics to standard error, the older ones to
            // standard output; the other stream must stay empty.
            EXPECT_EQ(rules.m_bToday ? console.WholeErr() : console.WholeOut(), stream)
                << "run " << run;
            EXPECT_EQ(rules.m_bToday ? console.WholeOut() : console.WholeErr(), "")
                << "run " << run;
        }
    }
}

TEST(Console, OutOfMemoryPrintsTheBannerOnlyWhenTheConsoleHasNot) {
    // One report serves both consoles, so whether the banner is due must come from the console it
    // prints to.
    const COutOfMemoryReport report;
    const std::string message = DiagnosticText(CDiagnostic::Plain(ErrOutOfMemory));
    CMemoryConsole fresh;
    report.Print(fresh.Console(), fresh.Console().ErrorOutput());
    EXPECT_EQ(fresh.WholeErr(), version::BannerText() + message);

    CMemoryConsole used;
    // Puts the banner on standard output under the default rules; the report then adds its message
    // alone.
    used.Console().ShowBanner();
    report.Print(used.Console(), used.Console().Stream());
    EXPECT_EQ(used.WholeOut(), version::BannerText() + message);
}

} // namespace
