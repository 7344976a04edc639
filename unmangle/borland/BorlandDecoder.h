// The state of one decoding of a Borland-scheme name, with one method per
// step of the grammar. A failing step returns its failure value and leaves
// the positions of its caller where they were; what it wrote stays in the
// text, and the failure travels up to the entry, which marks the text.
#pragma once

#include "unmangle/borland/BorlandArgumentStore.h"
#include "unmangle/borland/BorlandText.h"
#include "unmangle/common/NestingGuard.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace borland {

// What the classification found.
enum class Classification {
    CopyName,      // nothing to decode: the name is shown as it is
    TemplateAlone, // the name is a template name and nothing else
    Named,         // a name of one of the kinds 1 to 7
};

class CBorlandDecoder {
public:
    // The decoder sees only the first WorkChars characters of a name.
    static constexpr std::size_t WorkChars = 62;
    // Back-references can name arguments 1 to RememberedCount only.
    static constexpr std::size_t RememberedCount = 35;

    // `name` begins with "@" and is NUL-ended. Type readings nested deeper
    // than `maxNesting` end the decoding (a smaller bound is for the tests).
    CBorlandDecoder(const char* name, int flags, unsigned maxNesting = unmangle::MaxNesting);
    CBorlandDecoder(const CBorlandDecoder&) = delete;
    CBorlandDecoder& operator=(const CBorlandDecoder&) = delete;

    Classification Classify();
    int GetKind() const { return m_nKind; }

    // Writes the readable text of a classified name (or of a template name
    // alone); false when a step failed, the failure mark then ends the text.
    bool WriteName();
    bool WriteTemplateAlone();

    std::string_view GetText() const { return m_text.Text(); }

private:
    // Where a pointer text comes from: a fixed text (" near" less its blank)
    // or the class name of a member pointer, a counted name in the work copy.
    struct PointerText {
        enum class Source { None, Fixed, Class };
        Source source = Source::None;
        std::string_view fixed;
        std::size_t classPos = 0;
    };

    // How the writing of a template name ends.
    enum class TemplateEnd { Failed, Continue, Stop };

    // The work copy, read-only view.
    char At(std::size_t pos) const { return pos < m_szWork.size() ? m_szWork[pos] : '\0'; }
    bool BeginsWith(std::size_t pos, std::string_view text) const;
    std::size_t TextEnd(std::size_t pos) const;
    std::string_view WorkText(std::size_t pos) const;

    // Classification.
    void MakeWorkCopy(const char* name);
    void FoldCase();
    std::size_t SkipOperatorPrefix(std::size_t pos) const;
    std::size_t FindSeparator(std::size_t pos) const;
    Classification ClassifyScoped(std::size_t firstSeparator);
    Classification ClassifyUnscoped(std::size_t dollar);
    void ClassifyMember(std::size_t dollar);

    // Writing of a classified name.
    bool WriteScope(std::size_t& w);
    bool WriteMember(std::size_t& w);
    bool WriteClassName(std::size_t& w);
    bool WriteOperator(std::size_t& w);
    bool WriteThunk(std::size_t& w);
    bool WriteSignature(std::size_t& w);
    std::size_t ClassNameStart() const;

    // Names and template names.
    std::size_t SkipTemplateName(std::size_t pos) const;
    int WriteQualifiedName(std::size_t& w, std::size_t text);
    TemplateEnd WriteTemplateName(std::size_t& t, std::size_t& w);
    bool WriteTemplateArgument(std::size_t& r, std::size_t& w);
    bool WriteValueArgument(char kind, std::size_t& r, std::size_t& w);
    bool CopyUpTo(std::size_t& r, std::size_t& w, char stop1, char stop2);

    // Types, counted names and parameter lists.
    bool DecodeType(std::size_t& rp, std::size_t& wp, const PointerText& pointer);
    bool DecodePrefixes(std::size_t& r, std::size_t& w, char& mark);
    bool DecodeCountedType(std::size_t& r, std::size_t& w);
    bool DecodePointer(std::size_t& r, std::size_t& w, char mark);
    bool DecodeArray(std::size_t& r, std::size_t& w);
    bool DecodeFunctionType(std::size_t& r, std::size_t& w, const PointerText& pointer);
    bool WritePointerText(std::size_t& w, const PointerText& pointer);
    bool DecodeMemberPointer(std::size_t& r, std::size_t& w);
    bool ReadCountedName(std::size_t& rp, std::size_t& count);
    bool WriteParameterList(std::size_t& rp, std::size_t& wp);
    bool WriteArgument(std::size_t& r, std::size_t& w, std::size_t k,
                       std::array<std::optional<std::string_view>, RememberedCount>& remembered);
    bool WriteBackReference(
        std::size_t& r, std::size_t& w, std::size_t k,
        const std::array<std::optional<std::string_view>, RememberedCount>& remembered);

    // Reads "x" and "w" letters from `pos` on.
    std::size_t ReadQualifierLetters(std::size_t pos, bool& isConst, bool& isVolatile) const;
    bool WriteQualifiers(std::size_t& w, bool isConst, bool isVolatile);
    bool Write(std::size_t& w, std::string_view text) { return m_text.Write(w, text); }

    const char* m_pszName;
    int m_nFlags;
    unsigned m_nMaxNesting;
    unsigned m_nDepth = 0;

    std::array<char, WorkChars + 1> m_szWork{};
    CBorlandText m_text;
    CArgumentStore m_store;
    bool m_bMemberClassMode = false;

    int m_nKind = 0;
    bool m_bHasScope = false;
    std::size_t m_nScopePos = 0;  // the scope's first character
    std::size_t m_nMemberPos = 0; // the member text's first character
    std::size_t m_nReadPos = 0;   // where the signature (or the thunk) is read
    bool m_bScopeWritten = false;
    std::size_t m_nScopeLength = 0; // characters of the written scope
};

} // namespace borland
