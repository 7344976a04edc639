// The part of a run after the reading pass: numbering, the kept header and
// the text, written to a stream that discards it instead of to a file.
#pragma once

#include "FuzzSupport.h"
#include "app/Application.h"
#include "platform/TextWriter.h"

#include <string>
#include <vector>

namespace fuzz {

inline void FinishRun(CApplication& app) {
    app.DecideTarget();
    app.DropUnexported();
    if (app.GetFirstOrdinal() > 0)
        app.NumberOrdinals();
    std::vector<std::string> preserved;
    app.ReadPreservedHeader(preserved);
    CTextWriter out(NullStream());
    app.WriteHeader(out, preserved);
    app.WriteExports(out);
}

} // namespace fuzz
