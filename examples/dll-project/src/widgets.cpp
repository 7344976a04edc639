/*
 * Implements a class that holds a width, and a clamp template whose body is visible only here, so
 * other sources can link just its int and long instances.
 */
#include "widgets.h"

int Widget::made = 0;
// Only this constructor counts; a copied Widget leaves the total unchanged.
Widget::Widget(int width) : m_width(width) { ++made; }
int Widget::width() const { return m_width; }
Widget& Widget::operator+=(int more)
{
    m_width += more;
    return *this;
}

namespace widgets {
template <typename T> T clamp(T v, T lo, T hi) { return v < lo ? lo : hi < v ? hi : v; }
template int clamp<int>(int, int, int);
template long clamp<long>(long, long, long);
int version() { return 3; }
}
