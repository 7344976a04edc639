#include "app/EntryPoint.h"

#include "app/Application.h"
#include "app/Diagnostics.h"

#include <new>
#include <optional>
#include <stdexcept>

namespace {
// A run stopped for want of memory is a failure, whatever the mode.
constexpr int OutOfMemoryStatus = 2;
} // namespace

int RunApplication(int count, const char* const* words) {
    const COutOfMemoryReport outOfMemory;
    CConsoleDiagnostics console;
    std::optional<CApplication> app;
    try {
        app.emplace(count, words, console);
        if (app->GetRun() == 0)
            return 1;
        app->Run();
        return app->GetExitStatus();
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
        // A size past what the address space can hold.
    }
    // The diagnostics' stream; before the words were all parsed, where that
    // is is not known, and standard error keeps the message out of a .DEF
    // text on standard output.
    outOfMemory.Print(console, app ? console.Stream() : console.ErrorOutput());
    return OutOfMemoryStatus;
}
