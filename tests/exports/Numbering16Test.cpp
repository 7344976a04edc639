#include "app/CommandLine.h"
#include "exports/OrdinalNumbering.h"
#include "exports/reference/ReferenceSearch.h"

#include "platform/Diagnostic.h"
#include "support/ListReader.h"
#include "support/TestFiles.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace {

TEST(Numbering16, NumbersAreKeptModulo65536) {
    // Numbers beyond the range wrap around: 70000 - 65536 leaves 4464.
    EXPECT_EQ(ReadOrdinalNumber("70000"), 4464u);
    EXPECT_EQ(ReadOrdinalNumber("65536"), 0u);
    EXPECT_EQ(ReadOrdinalNumber("-1"), 65535u);
    EXPECT_EQ(ReadOrdinalNumber("\t 12"), 12u);
    EXPECT_EQ(ReadOrdinalNumber("\n12"), 0u) << "only blanks and tabs are skipped";
    // Padding is read as a signed number, so the top value comes back as -1.
    EXPECT_EQ(ReadPaddingNumber("65535"), -1);
}

TEST(Numbering16, ReferenceOrdinalsAndTheTopOfTheRange) {
    FilePtr file(AnonymousFile());
    const std::string text = "_main @ 70000\n";
    std::fwrite(text.data(), 1, text.size(), file.get());
    std::rewind(file.get());
    CReferenceSearch ref(std::move(file));
    CListReader a("A", {"_main", "x", "y"});
    settings::Ordinal next = 65535;
    CDiagnosticList sink;
    a.ApplyReference(ref, next, sink);
    a.NumberEntries(next);
    EXPECT_EQ(a.Ordinals(), (std::vector<unsigned long>{4464, 65535, 0}));
    EXPECT_EQ(next, 0u);
}

} // namespace
