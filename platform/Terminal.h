// Whether a standard stream is a terminal (the spinner is drawn only there
// under today's rules, so that a build log does not collect it).
#pragma once

bool StandardErrorIsTerminal();
