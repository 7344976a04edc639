#include "exports/OrdinalNumbering.h"
#include "exports/reference/ReferenceSearch.h"

#include "platform/Diagnostic.h"
#include "support/ListReader.h"
#include "support/TestFiles.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace {

using Ordinals = std::vector<unsigned long>;

CReferenceSearch SearchOver(const std::string& text) {
    FilePtr file(AnonymousFileWith(text));
    return CReferenceSearch(std::move(file));
}

TEST(Numbering, SequentialWithPadding) {
    CListReader a("A", {"a1", "a2", "a3"}), b("B", {"b1", "b2"});
    settings::Ordinal next = 2;
    a.NumberEntries(next);
    // a leaves the counter at 5, so padding of 10 starts b at 15; b leaves 17, which becomes 27.
    next = AddPadding(next, 10);
    b.NumberEntries(next);
    next = AddPadding(next, 10);
    EXPECT_EQ(a.Ordinals(), (Ordinals{2, 3, 4}));
    EXPECT_EQ(b.Ordinals(), (Ordinals{15, 16}));
    EXPECT_EQ(next, 27u);
}

TEST(Numbering, ReferenceOrdinalsRaiseTheCounter) {
    CListReader a("A", {"a1", "a2", "a3"}), b("B", {"b1", "b2"});
    CReferenceSearch ref = SearchOver("  a2 @40 NONAME\n");
    settings::Ordinal next = 2;
    CDiagnosticList sink;
    a.ApplyReference(ref, next, sink);
    b.ApplyReference(ref, next, sink);
    EXPECT_EQ(next, 41u);
    EXPECT_EQ(sink.ProgressSteps(), 5u) << "one step per entry, found or not";
    EXPECT_TRUE(sink.Get().empty());
    for (CListReader* r : {&a, &b}) {
        r->NumberEntries(next);
        next = AddPadding(next, 10);
    }
    EXPECT_EQ(a.Ordinals(), (Ordinals{41, 40, 42}));
    EXPECT_EQ(b.Ordinals(), (Ordinals{53, 54}));
}

TEST(Numbering, ReferenceOrdinalsBelowTheCounterAreKept) {
    CListReader a("A", {"x", "y"});
    CReferenceSearch ref = SearchOver("x @1\n");
    settings::Ordinal next = 5;
    CDiagnosticList sink;
    a.ApplyReference(ref, next, sink);
    a.NumberEntries(next);
    EXPECT_EQ(a.Ordinals(), (Ordinals{1, 5}));
}

TEST(Numbering, PassingTheLargestOrdinalStopsNumbering) {
    constexpr settings::Ordinal Max = settings::MaxOrdinal;
    CListReader a("A", {"a", "b", "c"}), b("B", {"d"});
    settings::Ordinal next = Max - 1;
    a.NumberEntries(next);
    // c comes after the largest ordinal and gets 0; the counter then stays at 0, so d gets none
    // either.
    EXPECT_EQ(a.Ordinals(), (Ordinals{Max - 1, Max, 0}));
    EXPECT_EQ(next, 0u);
    b.NumberEntries(next);
    EXPECT_EQ(b.Ordinals(), (Ordinals{0}));
    EXPECT_EQ(NextAfter(Max), 0u);
}

TEST(Numbering, PaddingIsSigned) {
    EXPECT_EQ(AddPadding(10, -1), 9u);
    EXPECT_EQ(AddPadding(1, -1), 0u);
    EXPECT_EQ(AddPadding(settings::MaxOrdinal, 1), 0u);
    EXPECT_EQ(AddPadding(settings::MaxOrdinal - 5, 5), settings::MaxOrdinal);
}

} // namespace
