// The rules of one run, as the command line settles them: today's rules (/N)
// and the 64-bit target (/Win64, which implies them). The readers, the
// numbering, the writing and the console are handed this one value and ask
// it what follows; none of them is handed a flag of its own.
//
// An option that implies today's rules sets its flag here while the command
// line is read, and Settle makes today's rules follow from it.
#pragma once

// The choice of decoders behind the /V comments.
enum class CommentRules {
    // The entry's GetUnmangledText: every entry gets a comment, the
    // fall-back text when no decoder reads its name.
    Older,
    // Today's rules: its GetTodayText, whole on one line however long; an
    // entry whose name does not decode gets no comment line.
    Today,
};

struct CRunRules {
    // Today's rules: /N, and after Settle every option that implies them.
    int m_bToday = 0;
    // The 64-bit target (/Win64, the target word that won): x64 and ARM64
    // objects are the DLL's.
    int m_bWin64 = 0;

    // Once the whole command line is read: today's rules follow from each
    // option that implies them.
    void Settle() {
        if (m_bWin64 != 0)
            m_bToday = 1;
    }

    // The /V comments' decoders.
    CommentRules Comments() const {
        return m_bToday != 0 ? CommentRules::Today : CommentRules::Older;
    }
    // The default exclusion set applies (unless an exclusion file turns it off).
    bool UsesDefaultExclusions() const { return m_bToday != 0; }
    // The banner, the diagnostics and the usage go to standard error, which
    // leaves standard output to the .DEF text.
    bool DiagnosticsOnStandardError() const { return m_bToday != 0; }
    // The spinner is drawn on standard error: under today's rules only when
    // that is a terminal, so that a build log does not collect it.
    bool DrawsProgress(bool bErrorIsTerminal) const { return m_bToday == 0 || bErrorIsTerminal; }
};
