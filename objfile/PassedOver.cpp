/*
 * Adds up the counts of all kinds and turns a nonzero total into a single warning.
 */
#include "objfile/PassedOver.h"

#include <numeric>
#include <vector>

void CPassedOver::Report(CDiagnosticSink& sink, std::string_view fileName, bool library) const {
    const int passed = std::accumulate(m_counts.begin(), m_counts.end(), 0);
    if (passed == 0)
        return;
    // With 5 members looked at and 5 imports counted this is true; with 4 imports and 1 member of
    // another kind the general warning is given. Look must therefore be called for every member,
    // counted or not.
    const bool importLibrary = library && m_counts[PassedImport] == m_nLooked;
    sink.Report(CDiagnostic::WithCounts(importLibrary ? WarnImportLibrary : WarnPassedOver,
                                        fileName,
                                        std::vector<int>(m_counts.begin(), m_counts.end())));
}
