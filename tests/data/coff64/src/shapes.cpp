// C++: a class with virtual functions and RTTI, an inline function and a
// template in COMDATs, a thrown exception, a string literal and a global.
struct Shape {
    virtual ~Shape() {}
    virtual double Area() const = 0;
};
struct Square : Shape {
    double m_dSide;
    explicit Square(double side) : m_dSide(side) {}
    double Area() const override { return m_dSide * m_dSide; }
};
template <class T> T Twice(T value) { return value + value; }
template double Twice<double>(double);
inline int Inlined(int x) { return x * 3; }
extern int (*const g_pInlined)(int) = Inlined;
struct Failure {
    int m_nCode;
};
Shape* MakeSquare(double side) { return new Square(side); }
double Use(Shape* shape) { return Twice(shape->Area()) + Inlined(2); }
int Fail(int code) {
    if (code > 1)
        throw Failure{code};
    return code;
}
const char* Label() { return "square"; }
int g_nShapes = 0;
