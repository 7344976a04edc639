// The leaf grammar both Microsoft dialects read: the cursor over a name,
// the encoded numbers as each dialect reads them, and the escaped bytes of
// string literals; each case says where the cursor stops.
#include "unmangle/common/InputCursor.h"
#include "unmangle/common/MsLiteralBytes.h"
#include "unmangle/common/MsNumbers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace {

using unmangle::CInputCursor;

TEST(InputCursor, NeverMovesPastTheEnd) {
    CInputCursor input("ab");
    input.MoveTo(5);
    EXPECT_TRUE(input.AtEnd());
    input.MoveTo(0);
    input.Skip(7);
    EXPECT_EQ(input.Position(), 2u);
    EXPECT_EQ(input.Take(), '\0');
    EXPECT_EQ(input.Position(), 2u);
    // A NUL past the end is none to consume.
    EXPECT_FALSE(input.Consume('\0'));
    input.MoveTo(1);
    EXPECT_EQ(input.Peek(1), '\0');
    EXPECT_FALSE(input.Consume("bc"));
    EXPECT_TRUE(input.Consume("b"));
    EXPECT_TRUE(input.AtEnd());
}

struct NumberCase {
    std::string_view input;
    std::uint64_t magnitude;
    bool negative;
    bool read;
    std::size_t end; // where the cursor stops
};

void ExpectNumbers(const unmangle::CNumberDialect& dialect, std::span<const NumberCase> cases) {
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.input);
        CInputCursor input(c.input);
        const unmangle::CEncodedNumber number = unmangle::ReadEncodedNumber(input, dialect);
        EXPECT_EQ(number.m_bRead, c.read);
        if (c.read) {
            EXPECT_EQ(number.m_nMagnitude, c.magnitude);
            EXPECT_EQ(number.m_bNegative, c.negative);
        }
        EXPECT_EQ(input.Position(), c.end);
    }
}

TEST(EncodedNumber, OlderDialectHasNoSignAndTakesAnyEndOfARun) {
    constexpr NumberCase Cases[] = {
        {"0x", 1, false, true, 1},
        {"9", 10, false, true, 1},
        {"BA@x", 16, false, true, 3},
        {"BAAAAAAAAAAAAAAAAB@", 1, false, true, 19}, // the last 64 bits count
        {"BAx@", 16, false, true, 3},                // "x" ends the run and goes with it
        {"@", 0, false, true, 1},
        {"?3", 0, false, true, 1}, // "?" is no sign: it ends an empty run
        {"BA", 16, false, true, 2},
        {"", 0, false, true, 0},
    };
    ExpectNumbers(unmangle::OlderNumbers, Cases);
}

TEST(EncodedNumber, CurrentDialectHasTheSignAndAsksForTheAt) {
    constexpr NumberCase Cases[] = {
        {"0x", 1, false, true, 1},    {"?9", 10, true, true, 2},
        {"?BA@x", 16, true, true, 4}, {"A@", 0, false, true, 2},
        {"@", 0, false, true, 1},     {"BAx@", 0, false, false, 2}, // the run ends without "@"
        {"?", 0, false, false, 1},    {"", 0, false, false, 0},
    };
    ExpectNumbers(unmangle::CurrentNumbers, Cases);
}

TEST(EscapedByte, HexDigitsPunctuationAndHighLetters) {
    struct Case {
        std::string_view input; // after the "?"
        std::optional<char> byte;
        std::size_t end;
    };
    constexpr Case Cases[] = {
        {"$AA", '\0', 3},
        {"$HB", 'q', 3},
        {"$PP", static_cast<char>(0xFF), 3},
        {"0", ',', 1},
        {"5", ' ', 1},
        {"7", '\t', 1},
        {"9", '-', 1},
        {"a", static_cast<char>(0xE1), 1},
        {"Z", static_cast<char>(0xDA), 1},
        {"$QA", std::nullopt, 2}, // "Q" is no hexadecimal digit
        {"$A", std::nullopt, 2},
        {"@", std::nullopt, 1},
        {"", std::nullopt, 0},
    };
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.input);
        CInputCursor input(c.input);
        EXPECT_EQ(unmangle::ReadEscapedByte(input), c.byte);
        EXPECT_EQ(input.Position(), c.end);
    }
}

} // namespace
