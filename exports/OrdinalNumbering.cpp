/*
 * Narrows the numbers of options and reference lines to the ordinal types, and steps the counter,
 * whose value 0 stands for no next ordinal.
 */
#include "exports/OrdinalNumbering.h"

settings::Ordinal ReadOrdinalNumber(std::string_view text) {
    return static_cast<settings::Ordinal>(ReadNumber(text, settings::SkipAllWhiteSpace));
}

settings::Padding ReadPaddingNumber(std::string_view text) {
    return static_cast<settings::Padding>(ReadNumber(text, settings::SkipAllWhiteSpace));
}

SignedNumber OrdinalAfterSign(std::string_view text, std::size_t from) {
    return NumberAfterSign(text, from, settings::SkipAllWhiteSpace);
}

settings::Ordinal NextAfter(settings::Ordinal ordinal) {
    return ordinal == settings::MaxOrdinal ? settings::Ordinal{0}
                                           : static_cast<settings::Ordinal>(ordinal + 1u);
}

settings::Ordinal AddPadding(settings::Ordinal counter, settings::Padding padding) {
    // Summed in 64 signed bits, so that a negative result shows before the narrowing: counter 5
    // with padding -7 gives -2, hence 0.
    const std::int64_t sum = static_cast<std::int64_t>(counter) + padding;
    if (sum < 1 || sum > static_cast<std::int64_t>(settings::MaxOrdinal))
        return 0;
    return static_cast<settings::Ordinal>(sum);
}
