// Reads exported data without __declspec(dllimport): the import library's
// symbol for "counter" is then the import thunk, a piece of code, because
// the .DEF file marks no export as DATA. The program prints what it read.
#include "console.h"
extern "C" int counter;
extern "C" void start()
{
    line("counter", counter);
    ExitProcess(0);
}
