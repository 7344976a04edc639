/* Variables named as .DEF keywords, a name that only quotes let a .DEF line
   hold, and one that no line can hold (an assembler label with a blank, as
   a damaged object would hold it). */
#if defined(_M_IX86)
#define LABEL(name) __asm__("_" name)
#else
#define LABEL(name) __asm__(name)
#endif

int DATA = 1;
int EXPORTS = 2;
int CODE = 3;
int NONAME = 4;
int equal LABEL("eq=ual") = 5;
int blank LABEL("has blank") = 6;

int get(void) { return DATA + EXPORTS + CODE + NONAME + equal + blank; }
