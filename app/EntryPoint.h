// The work of the programs' entry point.
#pragma once

// Makes one application object from the words (the command line without the
// program name), runs it when it may run, and gives the exit status: 1 when
// no run took place, else the run's. Memory that runs out ends the run with
// error 21 and status 2 in every mode: the stack is unwound first, so that a
// new output file not yet moved into place is removed and the previous
// output stays as it was. The message goes where the run's diagnostics go,
// or to standard error when memory runs out before the words are parsed.
int RunApplication(int count, const char* const* words);
