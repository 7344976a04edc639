// Types: prefixes, basic types, counted names, pointers and references,
// arrays, function types and pointers to members.
#include "unmangle/borland/BorlandChars.h"
#include "unmangle/borland/BorlandDecoder.h"

#include <algorithm>
#include <array>

namespace borland {

namespace {

// Marks of a "u" before a pointer letter: a huge or a _seg pointer.
constexpr char NoMark = 0;
constexpr char HugeMark = 'p';
constexpr char SegMark = 'r';

struct BasicType {
    char letter;
    std::string_view text;
};
constexpr std::array<BasicType, 10> BasicTypes = {{
    {'b', "wchar_t"},
    {'c', "char"},
    {'d', "double"},
    {'e', "..."},
    {'f', "float"},
    {'g', "long double"},
    {'i', "int"},
    {'l', "long"},
    {'s', "short"},
    {'v', "void"},
}};

// The text of a basic type letter; empty for any other character.
std::string_view BasicTypeText(char letter) {
    for (const BasicType& type : BasicTypes)
        if (type.letter == letter)
            return type.text;
    return {};
}

struct PointerForm {
    std::string_view text; // written after the pointed-to type
    std::string_view mark;
};

PointerForm PointerFormOf(char letter, char mark) {
    if (mark == HugeMark)
        return {" huge ", "*"};
    if (mark == SegMark)
        return {" _seg ", "*"};
    const bool isNear = letter == 'p' || letter == 'r';
    const bool isPointer = letter == 'p' || letter == 'n';
    return {isNear ? " near" : " far", isPointer ? "*" : "&"};
}

} // namespace

bool CBorlandDecoder::DecodeType(std::size_t& rp, std::size_t& wp, const PointerText& pointer) {
    const unmangle::CNestingGuard depth(m_nDepth, m_nMaxNesting);
    if (depth.Passed())
        return false;
    std::size_t r = rp;
    std::size_t w = wp;
    char mark = NoMark;
    if (!DecodePrefixes(r, w, mark))
        return false;
    const char c = At(r);
    bool ok = true;
    if (const std::string_view basic = BasicTypeText(c); !basic.empty()) {
        ok = Write(w, basic);
        ++r;
    } else if (IsDigit(c)) {
        ok = DecodeCountedType(r, w);
    } else if (c == 'p' || c == 'r' || c == 'n' || c == 'm') {
        ok = DecodePointer(r, w, mark);
    } else if (c == 'a') {
        ok = DecodeArray(r, w);
    } else if (c == 'q') {
        ok = DecodeFunctionType(r, w, pointer);
    } else if (c == 'M') {
        ok = DecodeMemberPointer(r, w);
    } else {
        ok = c == '\0';
    }
    if (!ok)
        return false;
    m_text.Terminate(w);
    rp = r;
    wp = w;
    return true;
}

bool CBorlandDecoder::DecodePrefixes(std::size_t& r, std::size_t& w, char& mark) {
    for (;; ++r) {
        const char c = At(r);
        bool ok = true;
        if (c == 'u' && (At(r + 1) == HugeMark || At(r + 1) == SegMark))
            mark = At(r + 1);
        else if (c == 'u')
            ok = Write(w, "unsigned ");
        else if (c == 'w')
            ok = Write(w, "volatile ");
        else if (c == 'x')
            ok = Write(w, "const ");
        else if (c != 'z')
            return true;
        if (!ok)
            return false;
    }
}

bool CBorlandDecoder::DecodeCountedType(std::size_t& r, std::size_t& w) {
    std::size_t name = r;
    std::size_t count = 0;
    if (!ReadCountedName(name, count) || WriteQualifiedName(w, name) < 0)
        return false;
    r = name + count + 1;
    return true;
}

bool CBorlandDecoder::DecodePointer(std::size_t& r, std::size_t& w, char mark) {
    const PointerForm form = PointerFormOf(At(r), mark);
    ++r;
    bool isConst = false;
    bool isVolatile = false;
    const std::size_t afterQualifiers = ReadQualifierLetters(r, isConst, isVolatile);
    if (At(afterQualifiers) == 'q') {
        // A pointer to a function: "void(near*)(int) const".
        r = afterQualifiers;
        PointerText text;
        text.source = PointerText::Source::Fixed;
        text.fixed = form.text.substr(1);
        return DecodeType(r, w, text) && WriteQualifiers(w, isConst, isVolatile);
    }
    // The pointed-to type reads its own "x" and "w" letters as prefixes.
    if (!DecodeType(r, w, PointerText{}))
        return false;
    const bool afterWord = w > 0 && IsLetterOrDigit(m_text.At(w - 1));
    return Write(w, afterWord ? form.text : form.text.substr(1)) && Write(w, form.mark);
}

bool CBorlandDecoder::DecodeArray(std::size_t& r, std::size_t& w) {
    // The dimensions stand before the element type but are written after
    // it. Reading the element type changes nothing before it in the work
    // copy, so the dimensions are read a second time to be written.
    const auto passDimension = [this](std::size_t pos, std::string_view& text) {
        ++pos; // the "a"
        if (At(pos) == '0')
            ++pos;
        const std::size_t begin = pos;
        while (At(pos) != '\0' && At(pos) != '$')
            ++pos;
        text = std::string_view(m_szWork.data() + begin, pos - begin);
        return At(pos) == '$' ? pos + 1 : pos;
    };
    const std::size_t dimensions = r;
    std::string_view text;
    do
        r = passDimension(r, text);
    while (At(r) == 'a');
    const std::size_t element = r;
    if (!DecodeType(r, w, PointerText{}))
        return false;
    for (std::size_t pos = dimensions; pos < element;) {
        pos = passDimension(pos, text);
        if (!Write(w, "[") || !Write(w, text) || !Write(w, "]"))
            return false;
    }
    return true;
}

bool CBorlandDecoder::DecodeFunctionType(std::size_t& r, std::size_t& w,
                                         const PointerText& pointer) {
    ++r; // the "q"
    const std::size_t begin = w;
    if (pointer.source != PointerText::Source::None &&
        (!Write(w, "(") || !WritePointerText(w, pointer) || !Write(w, "*)")))
        return false;
    if (!WriteParameterList(r, w))
        return false;
    if (At(r) != '$')
        return true;
    ++r;
    const std::size_t returnType = w;
    if (!DecodeType(r, w, PointerText{}))
        return false;
    m_text.MoveToFront(begin, returnType, w);
    return true;
}

bool CBorlandDecoder::WritePointerText(std::size_t& w, const PointerText& pointer) {
    if (pointer.source == PointerText::Source::Class) {
        if (!m_bMemberClassMode)
            return Write(w, WorkText(pointer.classPos));
        return WriteQualifiedName(w, pointer.classPos) >= 0 && Write(w, "::");
    }
    // A fixed pointer text holds no "@" or "%": as a qualified name it is
    // written as it stands.
    return Write(w, pointer.fixed) && (!m_bMemberClassMode || Write(w, "::"));
}

bool CBorlandDecoder::DecodeMemberPointer(std::size_t& r, std::size_t& w) {
    std::size_t name = r + 1;
    std::size_t count = 0;
    if (!ReadCountedName(name, count))
        return false;
    r = name + count + 1;
    if (At(r) == 'q') {
        // The whole function type, parameter list included, writes its
        // pointer texts as class names: "void(Foo::*)(int)".
        PointerText text;
        text.source = PointerText::Source::Class;
        text.classPos = name;
        m_bMemberClassMode = true;
        const bool ok = DecodeType(r, w, text);
        m_bMemberClassMode = false;
        return ok;
    }
    return DecodeType(r, w, PointerText{}) && Write(w, " ") && WriteQualifiedName(w, name) >= 0 &&
           Write(w, "::*");
}

bool CBorlandDecoder::ReadCountedName(std::size_t& rp, std::size_t& count) {
    // The name is moved one place towards the start, over the last digit,
    // so that it can be handed on in place as a NUL-ended text.
    std::size_t r = rp;
    std::size_t n = 0;
    while (IsDigit(At(r)))
        n = AddDigit(n, At(r++));
    if (r == 0 || TextEnd(r) - r < n)
        return false;
    std::copy_n(m_szWork.begin() + static_cast<std::ptrdiff_t>(r), n,
                m_szWork.begin() + static_cast<std::ptrdiff_t>(r - 1));
    m_szWork[r - 1 + n] = '\0';
    rp = r - 1;
    count = n;
    return true;
}

} // namespace borland
