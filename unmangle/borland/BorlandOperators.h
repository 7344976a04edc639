// The operator codes of the Borland scheme ("$badd" is operator +).
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace borland {

struct BorlandOperatorCode {
    std::string_view code;
    std::string_view symbol;
};

// Searched from the top; codes are compared whole and case-sensitively.
extern const std::array<BorlandOperatorCode, 43> BorlandOperatorCodes;

// The symbol of the first row whose code is `code`, or none.
std::optional<std::string_view> FindOperatorSymbol(std::string_view code);

} // namespace borland
