// Qualified names and template names.
#include "unmangle/borland/BorlandChars.h"
#include "unmangle/borland/BorlandDecoder.h"

namespace borland {

std::size_t CBorlandDecoder::SkipTemplateName(std::size_t pos) const {
    // A counted type argument ("$t11%vector$ti%") is passed over by its
    // count, so the "%" characters inside it do not close the name.
    ++pos;
    while (At(pos) != '%') {
        if (At(pos) == '\0')
            return pos;
        if (At(pos) == '$' && At(pos + 1) == 't') {
            pos += 2;
            std::size_t count = 0;
            while (IsDigit(At(pos)))
                count = AddDigit(count, At(pos++));
            for (; count > 0 && At(pos) != '\0'; --count)
                ++pos;
        } else {
            ++pos;
        }
    }
    return pos + 1;
}

int CBorlandDecoder::WriteQualifiedName(std::size_t& wp, std::size_t text) {
    std::size_t t = text;
    std::size_t w = wp;
    bool ok = true;
    while (ok && At(t) != '\0') {
        if (At(t) == '@') {
            ok = Write(w, "::");
            ++t;
        } else if (At(t) == '%') {
            const TemplateEnd end = WriteTemplateName(t, w);
            ok = end != TemplateEnd::Failed;
            if (end != TemplateEnd::Continue)
                break;
        } else {
            ok = Write(w, std::string_view(m_szWork.data() + t, 1));
            ++t;
        }
    }
    if (!ok)
        return -1;
    m_text.Terminate(w);
    const int written = static_cast<int>(w - wp);
    wp = w;
    return written;
}

CBorlandDecoder::TemplateEnd CBorlandDecoder::WriteTemplateName(std::size_t& t, std::size_t& w) {
    std::size_t r = t + 1;
    if (!CopyUpTo(r, w, '$', '$') || !Write(w, "<"))
        return TemplateEnd::Failed;
    while (At(r) == '$') {
        if (!WriteTemplateArgument(r, w))
            return TemplateEnd::Failed;
        if (At(r) == '$' && !Write(w, ","))
            return TemplateEnd::Failed;
    }
    if (!Write(w, ">"))
        return TemplateEnd::Failed;
    // "%@" goes on with the next part of a qualified name; anything else
    // after a template name is not written.
    if (At(r) == '%' && At(r + 1) == '@') {
        t = r + 1;
        return TemplateEnd::Continue;
    }
    t = r;
    return TemplateEnd::Stop;
}

bool CBorlandDecoder::WriteTemplateArgument(std::size_t& r, std::size_t& w) {
    const char kind = At(r + 1);
    if (kind == '\0')
        return false;
    r += 2;
    switch (kind) {
    case 't':
        return DecodeType(r, w, PointerText{});
    case 'i':
    case 'g':
    case 'm':
        return WriteValueArgument(kind, r, w);
    default:
        return false;
    }
}

bool CBorlandDecoder::WriteValueArgument(char kind, std::size_t& r, std::size_t& w) {
    // The value's type is read only to pass over it: its text is dropped.
    const std::size_t typeStart = w;
    if (!DecodeType(r, w, PointerText{}))
        return false;
    w = typeStart;
    if (At(r) != '$')
        return false;
    ++r;
    // The "&" of an address comes first: it stays in the text when the
    // class path of a member after it has no "$" to end it.
    if ((kind == 'g' || kind == 'm') && !Write(w, "&"))
        return false;
    if (kind == 'm') {
        std::size_t dollar = r;
        while (At(dollar) != '$') {
            if (At(dollar) == '\0')
                return false;
            ++dollar;
        }
        m_szWork[dollar] = '\0';
        if (WriteQualifiedName(w, r) < 0 || !Write(w, "::"))
            return false;
        r = dollar + 1;
    }
    return CopyUpTo(r, w, '$', '%');
}

bool CBorlandDecoder::CopyUpTo(std::size_t& r, std::size_t& w, char stop1, char stop2) {
    // Copies characters up to either stop; the end of the text before
    // both is a failure.
    std::size_t end = r;
    while (At(end) != stop1 && At(end) != stop2) {
        if (At(end) == '\0')
            return false;
        ++end;
    }
    if (!Write(w, std::string_view(m_szWork.data() + r, end - r)))
        return false;
    r = end;
    return true;
}

} // namespace borland
