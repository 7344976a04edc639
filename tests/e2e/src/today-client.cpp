// A program of today's rules: it imports the functions of today.c by
// ordinal and its data, the common symbol among them, through
// __declspec(dllimport), and prints what it got.
#include "console.h"

extern "C" {
__declspec(dllimport) extern int counter;
__declspec(dllimport) extern int shared_common;
__declspec(dllimport) extern const char greeting[];
__declspec(dllimport) extern const int limits[4];
const char* motto(void);
int add(int a, int b);
int bump(void);
int set_common(int v);
}

extern "C" void start()
{
    line("add", add(2, 3));
    line("counter", counter);
    line("bump", bump());
    line("counter", counter);
    line("set_common", set_common(17));
    line("shared_common", shared_common);
    line("limits", limits[3]);
    put("greeting ");
    put(greeting);
    put("\n");
    put("motto ");
    put(motto());
    put("\n");
    ExitProcess(0);
}
