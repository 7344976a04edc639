/* C names as a 32-bit Windows C compiler decorates them. Every symbol says
   whether the reader is to export it. */

int counter = 1;                 /* data in .data: exported as _counter */
const int answer = 42;           /* const data in .rdata: exported as _answer */
int zeroed;                      /* bss, defined in .bss: exported as _zeroed */
__attribute__((common)) int pooled; /* common block (section 0): not exported */
static int hidden = 7;           /* static data (storage class 3): not exported */
extern int imported;             /* undefined external: not exported */

/* static function: not exported */
static int helper(int x) { return x + hidden + imported; }

/* C function with a short name (held in the symbol record): _add */
int add(int a, int b) { return helper(a) + b; }

/* stdcall: the count of argument bytes is part of the name, _StdAdd@8 */
int __stdcall StdAdd(int a, int b) { return add(a, b) + zeroed; }

/* fastcall: @FastMul@8 */
int __fastcall FastMul(int a, int b) { return a * b + counter; }

/* a name longer than 8 characters (held in the string table) */
void a_function_with_a_long_name(void) { counter += answer + pooled; }
