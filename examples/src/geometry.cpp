// A small C++ module of a DLL: a class with a constructor, a virtual
// function, an operator, static data and a function template instance.
class Shape {
public:
    Shape(int sides) : m_sides(sides) {}
    virtual ~Shape() {}
    virtual int Sides() const { return m_sides; }
    bool operator==(const Shape& other) const { return m_sides == other.m_sides; }
    static int s_count;

private:
    int m_sides;
};

int Shape::s_count = 0;

template <typename T> T Twice(T value) { return value + value; }
template int Twice<int>(int);

Shape* __stdcall MakeTriangle() { return new Shape(3); }
