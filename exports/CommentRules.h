// The choice of decoders behind the /V comments, carried from the command
// line to the entry writers.
#pragma once

enum class CommentRules {
    // The entry's GetUnmangledText: every entry gets a comment, the
    // fall-back text when no decoder reads its name.
    Older,
    // Today's rules (/N): its GetTodayText, whole on one line however long;
    // an entry whose name does not decode gets no comment line.
    Today,
};
