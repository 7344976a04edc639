// C++ names of operators and template instances. The object's file name is
// longer than 15 characters, so the archivers give the libraries a
// long-names member. Every symbol says whether the reader is to export it.

struct Vec {
    int x, y;
    Vec operator+(const Vec& other) const;  // ??HVec@@QBE?AU0@ABU0@@Z
    bool operator==(const Vec& other) const; // ??8Vec@@QBE_NABU0@@Z
    int& operator[](int index);              // ??AVec@@QAEAAHH@Z
    Vec& operator=(const Vec& other);        // ??4Vec@@QAEAAU0@ABU0@@Z
};

Vec Vec::operator+(const Vec& other) const { return {x + other.x, y + other.y}; }
bool Vec::operator==(const Vec& other) const { return x == other.x && y == other.y; }
int& Vec::operator[](int index) { return index == 0 ? x : y; }
Vec& Vec::operator=(const Vec& other) {
    x = other.x;
    y = other.y;
    return *this;
}

// Free operator: ??6@YAAAHAAHABUVec@@@Z
int& operator<<(int& out, const Vec& v) { return out += v.x + v.y; }

template <class T> struct Box {
    T value;
    T Get() const { return value; }
    static int s_made; // static data of a template: ?s_made@?$Box@H@@2HA
};
template <class T> int Box<T>::s_made = 0;

// Explicit instantiation: its members are weak definitions in COMDAT
// sections, external all the same: ?Get@?$Box@H@@QBEHXZ, and for double.
template struct Box<int>;
template struct Box<double>;

// A function template instance: ??$Twice@H@@YAHH@Z
template <class T> T Twice(T value) { return value + value; }
template int Twice<int>(int);

// Referenced only: an undefined external, not exported.
int Elsewhere(Vec);
int UseElsewhere() { return Elsewhere(Vec{1, 2}); }
