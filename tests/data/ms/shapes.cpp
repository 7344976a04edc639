// Source of shapes.obj, the object of the Microsoft-scheme /V test. Each
// definition is here for the public name it gives; the comment says what
// that name exercises in the decoder. Build with make.sh.

// A function in a namespace: a scope, and two arguments of the same type.
namespace geo {
int add(int a, int b) { return a + b; }
// Data in a namespace.
int counter = 1;
} // namespace geo

class Shape {
public:
    // Constructor and destructor: names taken from the class; no return type.
    Shape(int width);
    virtual ~Shape();
    // A virtual member function with an object qualifier ("const").
    virtual int area() const;
    // Operators: assignment returns a reference to the class (a name
    // back-reference); subscript; conversion to int.
    Shape& operator=(const Shape& other);
    int operator[](int index) const;
    operator int() const;
    // Static data, public and protected, and a static member function.
    static int count;
    static const char* label;

protected:
    static void reset();
    static long limit;

private:
    int m_width;
};

Shape::Shape(int width) : m_width(width) { ++count; }
Shape::~Shape() { --count; }
int Shape::area() const { return m_width * m_width; }
Shape& Shape::operator=(const Shape& other) {
    m_width = other.m_width;
    return *this;
}
int Shape::operator[](int index) const { return m_width + index; }
Shape::operator int() const { return m_width; }
void Shape::reset() { count = 0; }
int Shape::count = 0;
const char* Shape::label = "shape";
long Shape::limit = 100;

// A class nested in a class: two scopes, printed outermost first.
struct Outer {
    struct Inner {
        void touch();
    };
};
void Outer::Inner::touch() {}

// Arguments: references and pointers to the class, a type back-reference
// ("0") and a name back-reference ("V1@").
void draw(const Shape& first, const Shape& second, Shape* third) {
    (void)first;
    (void)second;
    (void)third;
}

// A pointer to function as an argument.
int apply(int (*fn)(int), int x) { return fn(x); }

// A variable argument list.
int report(const char* format, ...) { return format != nullptr; }

// Calling conventions other than cdecl.
int __stdcall viaStdcall(int x) { return x; }
int __fastcall viaFastcall(int x, int y) { return x + y; }

// Floating-point and unsigned types.
double mix(float a, double b, long double c) { return a + b + static_cast<double>(c); }
unsigned long hash(const unsigned char* data, unsigned short length) { return data[0] + length; }

// An enumeration as an argument: "W4" and a named type.
enum Color { Red, Green };
void paint(Color color) { (void)color; }

// Global data: const, an array of arrays, a pointer to a member.
extern const int maxShapes = 16;
int table[3][4];
int Shape::*widthPointer = nullptr;

// A class template: its modern template-name form is read by the older
// rules as plain fragments.
template <class T> struct Box {
    T get() const { return value; }
    T value;
};
template struct Box<int>;

// A function template: "??$" is no operator code, so the name does not
// decode at all and the comment falls back to the plain name.
template <class T> T twice(T value) { return value + value; }
template int twice<int>(int);

// A name without C++ mangling.
extern "C" int plainC(int x) { return x; }
