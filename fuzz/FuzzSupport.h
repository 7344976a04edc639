// What every fuzz target needs: a scratch folder of its own process for the
// files that the code under test opens by name, its standard output sent to
// /dev/null (the diagnostics would swamp the fuzzer's own report), and a
// stream to write output text to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// Makes the scratch folder and the working folder it is, and silences
// standard output and input. Called once, from LLVMFuzzerInitialize.
void Prepare();

// The absolute name of `name` in the scratch folder.
std::string InScratch(std::string_view name);

// Writes `bytes` to the file `name` of the scratch folder and gives its
// absolute name.
std::string WriteFile(std::string_view name, std::string_view bytes);

// The bytes of a fuzz input as a view.
inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Splits an input into the pieces between the separator lines "%%"; at most
// `count` pieces, the last one taking the rest.
std::vector<std::string_view> SplitInput(std::string_view input, std::size_t count);

// A stream that discards everything, for the output writers.
std::FILE* NullStream();

// Ends the process with a crash report when an expectation fails: the fuzzer
// then keeps the input as a finding.
[[noreturn]] void Fail(const char* what);
inline void Expect(bool condition, const char* what) {
    if (!condition)
        Fail(what);
}

} // namespace fuzz
