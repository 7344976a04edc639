/*
 * Asks the C library whether the descriptor behind standard error is a terminal.
 */
#include "platform/Terminal.h"

#if defined(_WIN32)
#include <io.h>
#include <stdio.h>

bool StandardErrorIsTerminal() {
    return _isatty(_fileno(stderr)) != 0;
}
#else
#include <unistd.h>

bool StandardErrorIsTerminal() {
    return isatty(STDERR_FILENO) != 0;
}
#endif
