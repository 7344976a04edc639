// What the readers accept and mark, as the command line asks: today's rules
// (/N) and the 64-bit target (/Win64, which implies them).
#pragma once

struct CReadRules {
    bool m_bToday = false; // /N: today's rules
    bool m_bWin64 = false; // /Win64: x64 and ARM64 objects are the DLL's
};
