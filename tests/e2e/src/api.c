/* C side of the test DLL: cdecl, __stdcall and __fastcall functions and
   exported data. BUILD=2 is the next version of the source, in which one
   function is gone and one is new; BUILD=3 the one after, in which the
   function new in 2 is gone again and another one is new. */
#ifndef BUILD
#define BUILD 1
#endif
int counter = 41;
const char greeting[] = "hello";

int add(int a, int b) { return a + b; }
int __stdcall sub(int a, int b) { return a - b; }
int __fastcall mul(int a, int b) { return a * b; }

static int hidden(void) { return 7; } /* not public: not exported */
int through_hidden(void) { return hidden() + counter; }

#if BUILD == 1
int removed_later(void) { return 1; }
#elif BUILD == 2
int added_later(void) { return 2; }
#else
int added_third(void) { return 3; }
#endif

int bump(void) { return ++counter; }
