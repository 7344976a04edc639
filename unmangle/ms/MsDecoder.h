// The state of one decoding of a Microsoft-scheme name, with one method per
// step of the grammar.
//
// Every step reads at the one shared position, which never moves past the
// end of the input, and returns a text or no result. No result travels up
// through every join; a step that is given or builds a text without result
// still reads its whole encoding, so the position moves as it otherwise
// would. Some failures end the whole decoding at once: they set the failed
// state, after which every step returns no result without reading, and the
// decoding gives the empty text.
#pragma once

#include "unmangle/common/InputCursor.h"
#include "unmangle/common/NestingGuard.h"
#include "unmangle/ms/MsReadingCache.h"
#include "unmangle/ms/MsRemembered.h"
#include "unmangle/ms/MsText.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ms {

class CMsDecoder {
public:
    // `name` begins with "?" and holds no NUL. Without `bReplayReadings`
    // every reading is done in full, however often it repeats (which only
    // tests want: it takes exponential time on nested return types).
    explicit CMsDecoder(std::string_view name, bool bReplayReadings = true);
    CMsDecoder(const CMsDecoder&) = delete;
    CMsDecoder& operator=(const CMsDecoder&) = delete;

    // The declaration, or the empty text when the name does not decode or
    // its declaration is longer than MaxTextLength.
    std::string Decode();

    // The grammar steps taken so far, a replayed reading counting as one:
    // the measure of a decoding's work, which tests bound.
    std::size_t Steps() const { return m_nSteps; }

private:
    enum class SpecialName { None, Constructor, Destructor, Conversion };

    // Marks the reading of a return type for as long as it lives.
    class CReturnTypeGuard {
    public:
        explicit CReturnTypeGuard(CMsDecoder& decoder) : m_decoder(decoder) {
            ++m_decoder.m_nReturnTypeReadings;
        }
        ~CReturnTypeGuard() { --m_decoder.m_nReturnTypeReadings; }
        CReturnTypeGuard(const CReturnTypeGuard&) = delete;
        CReturnTypeGuard& operator=(const CReturnTypeGuard&) = delete;

    private:
        CMsDecoder& m_decoder;
    };

    // A template name reads with two fresh lists; the lists of its
    // surroundings, and their texts, come back when it ends.
    class CTemplateScope {
    public:
        CTemplateScope(CMsDecoder& decoder, std::size_t start);
        ~CTemplateScope();
        CTemplateScope(const CTemplateScope&) = delete;
        CTemplateScope& operator=(const CTemplateScope&) = delete;

    private:
        CMsDecoder& m_decoder;
        CRememberedLists m_saved;
        std::size_t m_nSavedTop;
        std::size_t m_nSavedScope;
    };

    // The input.
    char Peek() const { return m_input.Peek(); }
    bool AtEnd() const { return m_input.AtEnd(); }
    void Skip() { m_input.Skip(); }
    char Take() { return m_input.Take(); }
    std::size_t Position() const { return m_input.Position(); }
    void MoveTo(std::size_t position) { m_input.MoveTo(position); }
    // The next "@" from `from` on, or npos.
    std::size_t FindAt(std::size_t from) const;

    // Ends the whole decoding.
    CText Fail() {
        m_bFailed = true;
        return CText::Missing();
    }

    // Texts.
    template <typename... Pieces> CText Join(const Pieces&... pieces) {
        return m_text.Join(pieces...);
    }
    CText Keep(std::size_t mark, CText text) { return m_text.Keep(mark, text); }
    std::size_t Mark() const { return m_text.Top(); }
    CText NumberText(std::uint32_t value);

    // The remembered lists.
    void Remember(CRememberedList& list, CText text);
    // Remembers a fragment that is the input from `start` on by its place.
    void RememberFragment(CRememberedList& list, CText fragment, std::size_t start);
    CText Recall(const CRememberedList& list, std::size_t index);

    // Inside return types, which are read more than once, replays the
    // reading done by `read` from the position on when it was done before in
    // the state that `key` describes, and keeps it when it leaves the lists
    // as it found them; see CReadingCache.
    template <typename Read> CText ReadReplayed(const CReadingKey& key, Read read);
    void Step() { ++m_nSteps; }

    // The entry: the operator code and the scopes of the name.
    CText ReadOperatorName(SpecialName& special);
    CText ReadScopes(CText name, SpecialName& special);

    // Names, template names, numbers and string literals.
    CText ReadNameFragment();
    CText ReadPlainFragment(std::size_t start);
    CText ReadTemplateName();
    CText ReadTemplateArguments(CText text);
    CText ReadTemplateArgument(char kind);
    CText ReadNumberArgument(std::size_t digits);
    CText ReadQualifiedName();
    std::uint32_t ReadNumber();
    CText ReadStringLiteral();

    // Declarations, functions and argument lists.
    CText ReadDeclaration(CText name, std::string_view& prefix);
    CText ReadData(CText name);
    CText ReadVirtualTable(CText name);
    CText ReadFunctionType(CText callee, const CText* qualifier);
    std::optional<std::size_t> ReadDiscardedReturnType();
    CText ReadReturnTypeAround(std::size_t at, CText declarator);
    CText ReadArgumentList();
    CText ReadArgument();

    // Types and modifiers.
    CText ReadType(CText declarator);
    CText ReadReference(char kind, CText declarator);
    CText ReadPointer(char kind, CText declarator);
    CText ReadNamedType(char kind, CText declarator);
    CText ReadArray(CText declarator);
    CText ReadModifiers();
    CText ReadFunctionPointerModifier();
    CText ReadFunctionPointer(char kind);
    CText ReadCallingConvention();

    unmangle::CInputCursor m_input;
    std::size_t m_nLastAt;          // the last "@" of the input, or npos
    bool m_bReplayReadings;
    bool m_bFailed = false;
    unsigned m_nNesting = 0;
    unsigned m_nReturnTypeReadings = 0;
    std::size_t m_nScope = 0; // where the innermost template name begins
    std::size_t m_nSteps = 0;

    CRememberedLists m_lists;
    CTextArena m_text;
    CTextArena m_rememberedTexts;
    CReadingCache m_cache;
};

template <typename Read> CText CMsDecoder::ReadReplayed(const CReadingKey& key, Read read) {
    if (m_nReturnTypeReadings == 0 || !m_bReplayReadings)
        return read();
    if (const auto reading = m_cache.Find(key)) {
        Step();
        MoveTo(reading->m_nEnd);
        return m_text.CopyFrom(m_cache.Texts(), reading->m_text);
    }
    const std::size_t names = m_lists.m_names.Count();
    const std::size_t types = m_lists.m_types.Count();
    const CText text = read();
    if (!m_bFailed && m_lists.m_names.Count() == names && m_lists.m_types.Count() == types)
        m_cache.Store(key, m_text, text, Position());
    return text;
}

} // namespace ms
