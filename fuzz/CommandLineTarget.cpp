// The command line with its command and module files. The input holds up to
// four files, separated by lines "%%": a.rsp (the command file named on the
// command line), b.rsp (another command file), m.lst (a module file) and
// r.def (a reference or header file); x.obj, y.lib and z.obj are valid
// objects beside them. After the words are parsed, the run goes on as far
// as it reads: sources, numbering, kept header, and the text to a stream
// that discards it. Nothing is ever written to a file.
//
// Names that leave the scratch folder could open a device or a pipe that
// never ends, which says nothing about the program: inputs with a "/" that
// does not begin a line (options begin with it) are passed over, which
// leaves only names in the scratch folder and folders of the root.
#include "FinishRun.h"
#include "Fixtures.h"
#include "FuzzSupport.h"
#include "app/Application.h"
#include "objfile/ObjectFile.h"

#include <algorithm>
#include <cstdint>

namespace {
bool StaysInScratch(std::string_view input) {
    for (std::size_t at = input.find('/'); at != std::string_view::npos;
         at = input.find('/', at + 1)) {
        if (at != 0 && input[at - 1] != '\n')
            return false;
    }
    return true;
}

// The exclusions' index decides as trying every pattern in turn does, on the
// names read and on the patterns' own spellings (each of which its pattern
// matches).
void CheckExclusions(const CApplication& app) {
    const CExclusions& exclusions = app.GetExclusions();
    const auto inTurn = [&](std::string_view name) {
        return (exclusions.UsesDefaults() && IsDefaultExclusion(name)) ||
               std::any_of(
                   exclusions.Patterns().begin(), exclusions.Patterns().end(),
                   [&](const std::string& pattern) { return MatchesWildcard(pattern, name); });
    };
    for (const auto& reader : app.GetReaders()) {
        const CEntryList& entries = reader->GetEntries();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const std::string_view name = entries[i]->GetName();
            fuzz::Expect(exclusions.Excludes(name) == inTurn(name), "an exclusion index miss");
        }
    }
    for (const std::string& pattern : exclusions.Patterns())
        fuzz::Expect(exclusions.Excludes(pattern), "a pattern that does not take its spelling");
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Prepare();
    fuzz::WriteFixtureObjects();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz::AsText(data, size);
    if (!StaysInScratch(input))
        return -1;
    const std::vector<std::string_view> files = fuzz::SplitInput(input, 4);
    fuzz::WriteFile("a.rsp", files[0]);
    fuzz::WriteFile("b.rsp", files[1]);
    fuzz::WriteFile("m.lst", files[2]);
    fuzz::WriteFile("r.def", files[3]);

    const char* const words[] = {"@a.rsp"};
    CApplication app(1, words);
    if (app.GetRun() == 0)
        return 0;
    fuzz::Expect(!app.GetSources().empty(), "a run without sources");
    app.ReadSources();
    CheckExclusions(app);
    fuzz::FinishRun(app);
    return 0;
}
