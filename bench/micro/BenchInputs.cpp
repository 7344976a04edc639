/*
 * Finds the generated benchmark inputs and reads them: a relative name is joined to one folder and
 * checked for existence, and a missing file gives a message and an empty result that callers must
 * test for.
 */
#include "BenchInputs.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace bench {

std::string InputDir() {
    // A variable that is set but empty counts as not set.
    if (const char* dir = std::getenv("ORDSMITH_BENCH_DIR"); dir != nullptr && *dir != '\0')
        return dir;
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : ".") + "/.cache/ordsmith-bench";
}

std::string InputPath(const std::string& relative) {
    std::string path = InputDir() + "/" + relative;
    if (!std::filesystem::exists(path)) {
        std::cerr << "missing " << path << ": run bench/make_inputs.py first\n";
        return {};
    }
    return path;
}

std::vector<std::string> ReadLines(const std::string& relative, std::size_t limit) {
    std::vector<std::string> lines;
    const std::string path = InputPath(relative);
    if (path.empty())
        return lines;
    std::ifstream in(path, std::ios::binary);
    // The limit is tested before reading, so a limit of 0 takes no line.
    for (std::string line; lines.size() < limit && std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace bench
