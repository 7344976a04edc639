// The interface of widgets.dll. Users of the DLL define WIDGETS_IMPORT as
// __declspec(dllimport), which data needs: the import library has no thunk
// for a name the .DEF file marks DATA.
#pragma once
#ifndef WIDGETS_IMPORT
#define WIDGETS_IMPORT
#endif

class WIDGETS_IMPORT Widget {
public:
    explicit Widget(int width);
    int width() const;
    Widget& operator+=(int more);
    static int made;

private:
    int m_width;
};

namespace widgets {
template <typename T> T clamp(T v, T lo, T hi);
int version();
}

extern "C" int tally_add(int n);
extern "C" WIDGETS_IMPORT int tally_total;
