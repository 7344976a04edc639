// Ordinal arithmetic shared by the numbering steps.
#pragma once

#include "platform/Number.h"
#include "settings/BuildSettings.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// A number of /S (the first ordinal), of a reference's export line or of /P
// (the padding), kept modulo the width of the deliverable's ordinals.
settings::Ordinal ReadOrdinalNumber(std::string_view text);
settings::Padding ReadPaddingNumber(std::string_view text);
// The first "@" in a reference line from `from` on and the ordinal behind
// it (0 when there is none), read as the options' numbers are; the entry
// keeps it modulo the width.
SignedNumber OrdinalAfterSign(std::string_view text, std::size_t from);

// The counter after giving out `ordinal`: one more, or 0 once it would pass
// the largest ordinal (from then on no entry gets a new ordinal).
settings::Ordinal NextAfter(settings::Ordinal ordinal);
// The counter after a module's padding, added as a signed number: a result
// outside 1 to the largest ordinal makes it 0.
settings::Ordinal AddPadding(settings::Ordinal counter, settings::Padding padding);
