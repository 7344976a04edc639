/* C code and data: functions, initialised, zeroed and const globals, a
   common symbol (-fcommon), string literals, floating-point constants and a
   reference to data defined elsewhere (MinGW reaches it through .refptr.). */
int printf(const char*, ...);
extern int elsewhere;
int counter = 7;
int zeroed = 0;
const int limits[4] = {1, 2, 3, 4};
int shared_common;
static int hidden = 3;
const char* greeting(void) { return "hello, world"; }
double scale(double x) { return x * 2.5 + 0.125; }
float half(float x) { return x * 0.5f; }
double negate(double x) { return -x; }
int bump(void) { return ++counter + hidden + zeroed + shared_common + elsewhere; }
void show(void) { printf("%d\n", counter); }
