/* C side of the test DLL: cdecl, __stdcall and __fastcall functions and
   exported data. SECOND_BUILD is the next version of the source: one
   function is gone and one is new. */
int counter = 41;
const char greeting[] = "hello";

int add(int a, int b) { return a + b; }
int __stdcall sub(int a, int b) { return a - b; }
int __fastcall mul(int a, int b) { return a * b; }

static int hidden(void) { return 7; } /* not public: not exported */
int through_hidden(void) { return hidden() + counter; }

#ifndef SECOND_BUILD
int removed_later(void) { return 1; }
#else
int added_later(void) { return 2; }
#endif

int bump(void) { return ++counter; }
