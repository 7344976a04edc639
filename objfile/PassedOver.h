// What today's rules pass over in one source file: objects and library
// members that are not the DLL's, counted by kind, for the one warning that
// the file gets.
#pragma once

#include "platform/Diagnostic.h"

#include <array>
#include <string_view>

class CPassedOver {
public:
    // One more object or member looked at.
    void Look() { ++m_nLooked; }
    void Count(PassedOverKind kind) { ++m_counts[kind]; }

    // Warning 4103 when every member of a library was an import member,
    // else warning 4102 with the counts; nothing when nothing was passed over.
    void Report(CDiagnosticSink& sink, std::string_view fileName, bool library) const;

private:
    std::array<int, PassedKinds> m_counts{};
    int m_nLooked = 0;
};
