// The tree one decoding builds: nodes in one pool, children and lists by
// index, texts as views of the name or of constant tables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string_view>
#include <type_traits>
#include <vector>

namespace mscurrent {

using NodeId = std::uint32_t;
inline constexpr NodeId NoNode = 0xFFFFFFFFu;

enum class ENode : std::uint8_t {
    // Names.
    Identifier,  // m_strText
    Template,    // m_nA the name, list the arguments
    Structor,    // a constructor, or a destructor with FlagDestructor; m_nB its class
    Conversion,  // "operator " and the return type m_nA
    NumberScope, // `N' with m_nValue
    SymbolScope, // `m_nA' (a symbol)
    Initializer, // m_strText, then 'm_nA' (a name) or `m_nA' (a symbol, FlagOfSymbol), then '
    Qualified,   // list: the components, innermost first
    // Types.
    Primitive, // m_strText
    Tag,       // m_strText the keyword, m_nA the name
    Pointer,   // m_strText "*", "&" or "&&"; m_nA the pointee, m_nB the class of a member pointer
    Array,     // m_nA the element, list the dimensions (Number nodes)
    Function,  // m_nA the return type or NoNode, list the parameters, m_strText the convention
    // Template arguments and other values.
    Number,  // m_nValue, FlagNegative
    Address, // "&" and the symbol m_nA
    Braces,  // "{a, b}" of the list
    Text,    // m_strText
    // Declarations.
    Variable,        // m_strText the prefix, m_nA the name, m_nB the type
    FunctionSymbol,  // m_strText "[thunk]: " or extern "C", m_strTail the access, m_nA the
                     // name, m_nB the Function, m_nC a thunk suffix; FlagStatic, FlagVirtual
    Guarded,         // the name m_nA and "{m_nValue}" (local static guards)
    NumberList,      // m_strText, the numbers of the list joined by ", ", m_strTail
    LiteralOperator, // operator "" and the suffix m_strText
    StringLiteral,   // m_strText the prefix, m_strTail the shown units, FlagCut when cut
    VcallThunk,      // m_strText the convention, m_nA the name, m_nValue the offset
};

// Qualifier and function flags.
enum : std::uint16_t {
    FlagConst = 1,
    FlagVolatile = 2,
    FlagRestrict = 4,
    FlagUnaligned = 8,
    FlagLvalueThis = 16,
    FlagRvalueThis = 32,
    FlagVariadic = 64,
    FlagNoexcept = 128,
    FlagDestructor = 256,
    FlagVoidList = 512, // a parameter list that is "void"
    FlagVirtual = 1024,
    FlagStatic = 2048,
    FlagCut = 4096,       // a string literal longer than its shown bytes
    FlagOfSymbol = 8192,  // a dynamic initializer of a whole symbol
    FlagNegative = 16384, // a number written with "?"
};

struct CNode {
    ENode m_eKind;
    std::uint16_t m_nFlags; // the node's own qualifiers and flags
    NodeId m_nA;
    NodeId m_nB;
    NodeId m_nC;
    std::uint32_t m_nFirst; // list: the first index in the item pool
    std::uint32_t m_nCount;
    std::int64_t m_nValue;
    std::string_view m_strText;
    std::string_view m_strTail;
};

// Elements by index: the first N in storage inside the object, made only
// when added (so that an unused pool costs nothing), the rest (of rare large
// names) in one vector. Indices stay valid as it grows.
template <typename T, std::size_t N> class CPool {
    static_assert(std::is_trivially_destructible_v<T> && std::is_trivially_copyable_v<T>);

public:
    CPool() = default;
    CPool(const CPool&) = delete;
    CPool& operator=(const CPool&) = delete;

    std::size_t Size() const { return m_nSize; }
    T& operator[](std::size_t index) { return index < N ? Inline()[index] : m_more[index - N]; }
    const T& operator[](std::size_t index) const {
        return index < N ? Inline()[index] : m_more[index - N];
    }
    void Add(const T& value) {
        if (m_nSize < N)
            std::construct_at(Inline() + m_nSize, value);
        else
            m_more.push_back(value);
        ++m_nSize;
    }
    // Drops the elements from `size` on.
    void Resize(std::size_t size) {
        if (size < m_nSize) {
            m_more.resize(size > N ? size - N : 0);
            m_nSize = size;
        }
    }

private:
    T* Inline() { return std::launder(reinterpret_cast<T*>(m_storage)); }
    const T* Inline() const { return std::launder(reinterpret_cast<const T*>(m_storage)); }

    alignas(T) unsigned char m_storage[N * sizeof(T)];
    std::vector<T> m_more;
    std::size_t m_nSize = 0;
};

using CNodePool = CPool<CNode, 192>;
using CItemPool = CPool<NodeId, 256>;

} // namespace mscurrent
