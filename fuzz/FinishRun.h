// The part of a run after the reading pass: numbering, the kept header and
// the text, written to a stream that discards it instead of to a file.
#pragma once

#include "FuzzSupport.h"
#include "app/Application.h"
#include "objfile/ObjectFile.h"
#include "platform/TextWriter.h"

#include <string>
#include <vector>

namespace fuzz {

// Under today's rules every entry left has a name that its export line
// holds, in quotes where a bare one would be misread.
inline void ExpectWritableNames(const CApplication& app) {
    if (!app.GetRules().m_bToday)
        return;
    const bool win32 = app.GetTarget() == TargetWin32;
    for (const auto& reader : app.GetReaders()) {
        for (const CNameDef* entry : reader->GetEntries()) {
            const std::string_view name = entry->GetName();
            const CNameDef::WrittenForm form =
                CNameDef::FormOf(win32 ? CNameDef::Win32Name(name) : name);
            Expect(form != CNameDef::WrittenForm::Unwritable,
                   "an export line for a name that no line can hold");
            Expect(entry->IsQuoted() == (form == CNameDef::WrittenForm::Quoted),
                   "a name quoted against its form");
        }
    }
}

inline void FinishRun(CApplication& app) {
    app.DecideTarget();
    app.DropUnexported();
    ExpectWritableNames(app);
    if (app.GetFirstOrdinal() > 0)
        app.NumberOrdinals();
    std::vector<std::string> preserved;
    app.ReadPreservedHeader(preserved);
    CTextWriter out(NullStream());
    app.WriteHeader(out, preserved);
    app.WriteExports(out);
}

} // namespace fuzz
