/* The C side of the DLL of today's rules: functions, data of every kind, a
   common symbol (compiled with -fcommon), and what a compiler makes in every
   object that uses it: string literals and floating-point constants. */
int counter = 41;
int shared_common; /* a common symbol under -fcommon */
const char greeting[] = "hello";
const int limits[4] = {1, 2, 3, 4};

const char* motto(void) { return "today's rules"; }
double scale(double x) { return x * 2.5 + 0.125; }
double negate(double x) { return -x; }
int add(int a, int b) { return a + b; }
int bump(void) { return ++counter; }
int set_common(int v) { return shared_common = v; }
