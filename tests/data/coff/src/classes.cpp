// C++ names of classes with virtual functions, as a 32-bit Windows C++
// compiler mangles them. Every symbol says whether the reader is to export it.

class Shape {
public:
    Shape();
    // Virtual destructor: ??1Shape@@UAE@XZ, and the scalar deleting
    // destructor ??_GShape@@UAEPAXI@Z that the vftable holds (in a COMDAT
    // section of its own; still an external definition, so exported).
    virtual ~Shape();
    virtual int Sides() const = 0;
    // Static data member: ?s_count@Shape@@2HA
    static int s_count;
    // Static const data member in .rdata: ?s_name@Shape@@2QBDB
    static const char s_name[];
};

// The vftable ??_7Shape@@6B@ is const data in a COMDAT section: exported.
Shape::Shape() { ++s_count; }   // constructor: ??0Shape@@QAE@XZ
Shape::~Shape() { --s_count; }
int Shape::s_count = 0;
const char Shape::s_name[] = "shape";

class Square : public Shape {
public:
    explicit Square(int side) : m_side(side) {}
    int Sides() const override;  // ?Sides@Square@@UBEHXZ
    // __stdcall member function: ?Scale@Square@@QAGXH@Z
    void __stdcall Scale(int by);
    // static member function: ?Make@Square@@SAPAV1@H@Z
    static Square* Make(int side);

private:
    int m_side;
};

int Square::Sides() const { return 4; }
void __stdcall Square::Scale(int by) { m_side *= by; }
Square* Square::Make(int side) { return new Square(side); }

namespace {
// Internal linkage (static storage class): not exported.
int Hidden() { return 3; }
} // namespace

// A free function with C++ linkage: ?Perimeter@@YAHABVSquare@@@Z
int Perimeter(const Square& square) { return square.Sides() * Hidden(); }

// C linkage from C++: _shape_version, a short name.
extern "C" int shape_version = 2;
