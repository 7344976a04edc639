/*
 * Decodes names from heap copies without spare bytes or a terminating NUL, compares the texts with
 * the expected ones, and checks afterwards that the copy still equals the caller's name.
 */
#include "MsTestSupport.h"

#include "unmangle/ms/MsUnmangler.h"

#include <gtest/gtest.h>
#include <memory>
#include <string.h>

void ExpectDecodings(std::span<const MsCase> cases) {
    for (const MsCase& c : cases)
        EXPECT_EQ(DecodeExactly(c.name), c.text) << "name: " << c.name;
}

std::string DecodeExactly(std::string_view name) {
    const auto copy = std::make_unique_for_overwrite<char[]>(name.size());
    // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (!name.empty())
        memcpy(copy.get(), name.data(), name.size());
    std::string result = UnmangleMicrosoftName(std::string_view(copy.get(), name.size()));
    EXPECT_EQ(std::string_view(copy.get(), name.size()), name) << "the name was changed";
    return result;
}
