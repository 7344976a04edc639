// The C++ interface of the test DLL, for the DLL itself and for the client.
// The client defines SHAPES_IMPORT as __declspec(dllimport): data must be
// imported that way, since the .DEF file has no DATA keyword.
#pragma once
#ifndef SHAPES_IMPORT
#define SHAPES_IMPORT
#endif

struct Vec {
    int x, y;
    bool operator==(const Vec& o) const;
};
Vec operator-(const Vec& a, const Vec& b);

class SHAPES_IMPORT Shape {
public:
    explicit Shape(int s);
    virtual int sides() const;
    static int total();
    static int count;

private:
    int n;
};

template <typename T> T twice(T v);
extern template int twice<int>(int);

namespace geo {
int area(int w, int h);
}

extern "C" int c_twice(int v);
