// A program that uses the test DLL through an import library: it calls
// exported functions of every kind and reads exported data, and prints what
// it got. WITHOUT_STDCALL leaves out the __stdcall function (see program.sh).
#define SHAPES_IMPORT __declspec(dllimport)
#include "console.h"
#include "shapes.h"

extern "C" {
int add(int a, int b);
int __fastcall mul(int a, int b);
#ifndef WITHOUT_STDCALL
int __stdcall sub(int a, int b);
#endif
int bump(void);
__declspec(dllimport) extern int counter;
__declspec(dllimport) extern const char greeting[];
}

extern "C" void start()
{
    line("add", add(2, 3));
#ifndef WITHOUT_STDCALL
    line("sub", sub(9, 4));
#endif
    line("mul", mul(6, 7));
    line("counter", counter);
    line("bump", bump());
    line("counter", counter);
    put("greeting ");
    put(greeting);
    put("\n");
    line("twice", twice(21));
    line("c_twice", c_twice(5));
    line("area", geo::area(6, 7));
    Vec a{5, 7}, b{2, 3};
    Vec d = a - b;
    line("minus", d.x * 10 + d.y);
    line("equal", (d == Vec{3, 4}) ? 1 : 0);
    Shape tri(3);
    line("sides", tri.sides());
    line("count", Shape::count);
    line("total", Shape::total());
    ExitProcess(0);
}
