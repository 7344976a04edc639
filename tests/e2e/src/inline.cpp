// An inline function and a class with an inline virtual function: every
// object that uses them holds a copy (a COMDAT), and so a public name of
// each (without optimisation, which would inline it away). Compiled twice,
// with -DUSER=one and -DUSER=two.
inline int shared_inline(int v) { return v * 3; }
struct Base {
    virtual int f() const { return 1; }
};
int USER()
{
    Base b;
    return shared_inline(1) + b.f();
}
