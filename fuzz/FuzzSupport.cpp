/*
 * Gives the fuzz targets a scratch folder, files in it, input splitting and a way to stop on a
 * failed expectation. Prepare comes first: it sets the folder that InScratch and WriteFile build
 * their paths from, and makes it the current one, so that bare names resolve there.
 */
#include "FuzzSupport.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace fuzz {

namespace {
std::string g_strScratch;
}

void Prepare() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "ordsmith-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        Fail("cannot make the scratch folder");
    g_strScratch = pattern;
    std::filesystem::current_path(g_strScratch);
    // The fuzzer ends by exit() when its time is up; after a crash the
    // folder stays with the files of the input.
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(g_strScratch, ignored);
    });
    // Standard error stays as it was, so the message from Fail can still be seen.
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    close(null);
}

std::string InScratch(std::string_view name) {
    return g_strScratch + "/" + std::string(name);
}

std::string WriteFile(std::string_view name, std::string_view bytes) {
    const std::string path = InScratch(name);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        Fail("cannot write a scratch file");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    return path;
}

// Gives exactly `count` views into `input`, padded with empty ones: "a\n%%\nb" with 4 gives "a",
// "b" and two empty pieces. Separators left after the last cut stay in the last piece.
std::vector<std::string_view> SplitInput(std::string_view input, std::size_t count) {
    static constexpr std::string_view Separator = "\n%%\n";
    std::vector<std::string_view> pieces;
    while (pieces.size() + 1 < count) {
        const std::size_t at = input.find(Separator);
        if (at == std::string_view::npos)
            break;
        pieces.push_back(input.substr(0, at));
        input.remove_prefix(at + Separator.size());
    }
    pieces.push_back(input);
    pieces.resize(count);
    return pieces;
}

std::FILE* NullStream() {
    static std::FILE* const stream = std::fopen("/dev/null", "wb");
    return stream;
}

void Fail(const char* what) {
    std::fprintf(stderr, "fuzz expectation failed: %s\n", what);
    std::abort();
}

} // namespace fuzz
