// The generated inputs the micro-benchmarks read, and a quiet console: the
// program's diagnostics (long names) and spinner go to /dev/null while the
// benchmark reports keep the real standard output.
#pragma once

#include <string>
#include <vector>

namespace bench {

// The folder of the generated inputs.
std::string InputDir();
// The path of one generated input; an empty text (and a message on the
// real standard error) when it has not been made.
std::string InputPath(const std::string& relative);
// The lines of a generated text file, at most `limit` of them.
std::vector<std::string> ReadLines(const std::string& relative, std::size_t limit);

} // namespace bench
