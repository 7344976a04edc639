// Ordinal arithmetic shared by the numbering steps, and the spinner.
#pragma once

#include "build/BuildSettings.h"

#include <cstdint>

// The counter after giving out `ordinal`: one more, or 0 once it would pass
// the largest ordinal (from then on no entry gets a new ordinal).
settings::Ordinal NextAfter(settings::Ordinal ordinal);
// The counter after a module's padding, added as a signed number: a result
// outside 1 to the largest ordinal makes it 0.
settings::Ordinal AddPadding(settings::Ordinal counter, settings::Padding padding);
// Shows the next spinner character and a carriage return on standard error.
void AdvanceSpinner();
