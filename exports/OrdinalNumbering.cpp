#include "exports/OrdinalNumbering.h"

#include "platform/TextWriter.h"

#include <chrono>

namespace {
// The spinner's position lives for the process.
unsigned g_nSpinner = 0;
// Spinner output reaches the system at most this often, and at the end.
constexpr auto SpinnerInterval = std::chrono::milliseconds(50);
} // namespace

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
    const std::int64_t sum = static_cast<std::int64_t>(counter) + padding;
    if (sum < 1 || sum > static_cast<std::int64_t>(settings::MaxOrdinal))
        return 0;
    return static_cast<settings::Ordinal>(sum);
}

void AdvanceSpinner() {
    // Each step is its character and a carriage return.
    static constexpr std::string_view Steps[] = {"|\r", "/\r", "-\r", "\\\r"};
    static auto lastFlush = std::chrono::steady_clock::now();
    CTextWriter& err = CTextWriter::StandardError();
    err.Write(Steps[g_nSpinner++ % 4]);
    // The clock is read every 256 entries only; it costs more than an entry.
    if (g_nSpinner % 256 != 0)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (now - lastFlush >= SpinnerInterval) {
        err.Flush();
        lastFlush = now;
    }
}
