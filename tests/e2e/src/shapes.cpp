// C++ side of the test DLL: a class with a constructor, a virtual function
// and static data, operators, function templates, a namespace and an
// extern "C" function.
#include "shapes.h"

bool Vec::operator==(const Vec& o) const { return x == o.x && y == o.y; }
Vec operator-(const Vec& a, const Vec& b) { return {a.x - b.x, a.y - b.y}; }

int Shape::count = 0;
Shape::Shape(int s) : n(s) { ++count; }
int Shape::sides() const { return n; }
int Shape::total() { return count; }

template <typename T> T twice(T v) { return v + v; }
template int twice<int>(int);
template short twice<short>(short);

namespace geo {
int area(int w, int h) { return w * h; }
}

extern "C" int c_twice(int v) { return twice(v); }
