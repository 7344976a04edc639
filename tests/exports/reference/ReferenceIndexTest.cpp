// The index must find, for every entry, exactly the line the plain ring scan
// finds: checked against the scan on many random reference files.
#include "exports/reference/ReferenceIndex.h"

#include "platform/Diagnostic.h"
#include "support/ListReader.h"
#include "support/TestFiles.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

FilePtr FileWith(const std::string& text) {
    FilePtr file(AnonymousFile());
    std::fwrite(text.data(), 1, text.size(), file.get());
    std::rewind(file.get());
    return file;
}

// Names that exercise both keys, blanks inside names, at their ends and in
// runs, the empty name, and names that are only prefixes of others.
const std::vector<std::string> Names = {
    "a",   "b", "_a",     "_b", "__a", "_",    "a@1", "_a@1", "ab",   "a b",   "",
    "x;y", "@", "NONAME", " a", "a ",  "a  b", " ",   "_ ",   "_a b", "a b a", "b a b",
};

std::string RandomWord(std::mt19937& rng) {
    static const std::vector<std::string> Extra = {"@", "@7", "@ 12", "@x",          "NONAME",
                                                   ";", "\t", "@-3",  "@4294967297", "\r"};
    std::uniform_int_distribution<std::size_t> pick(0, Names.size() + Extra.size() - 1);
    const std::size_t i = pick(rng);
    return i < Names.size() ? Names[i] : Extra[i - Names.size()];
}

// Random lines of random words; one in ten is made `longLine` characters
// long, or 510, 511 or 512 when that is 0, by a word of "z" in front.
std::string RandomReference(std::mt19937& rng, int maxLines, std::size_t longLine = 0) {
    std::uniform_int_distribution<int> lines(0, maxLines), words(0, 6), sep(0, 9), end(0, 9);
    std::string text;
    const int count = lines(rng);
    for (int l = 0; l < count; ++l) {
        std::string line;
        for (int w = words(rng); w > 0; --w) {
            line += sep(rng) < 8 ? " " : "  ";
            line += RandomWord(rng);
        }
        if (sep(rng) == 0) {
            const std::size_t length =
                longLine != 0 ? longLine : 510 + static_cast<std::size_t>(sep(rng) % 3);
            line.insert(0, std::string(length - std::min(length, line.size()), 'z'));
        }
        text += line;
        if (sep(rng) == 0)
            text += std::string(1, '\0') + " a @99";
        const int e = end(rng);
        text += e < 7 ? "\n" : e < 9 ? "\r\n" : " \n";
    }
    if (end(rng) < 3 && !text.empty())
        text.pop_back(); // no line feed after the last line
    return text;
}

std::vector<unsigned long> Apply(CReferenceLookup& ref,
                                 std::vector<std::unique_ptr<CObjectFile>>& readers,
                                 settings::Ordinal& next) {
    std::vector<unsigned long> ordinals;
    CDiagnosticList sink;
    for (auto& reader : readers) {
        reader->ApplyReference(ref, next, sink);
        for (const auto& e : reader->GetEntries())
            ordinals.push_back(e->GetOrdinal());
    }
    return ordinals;
}

std::vector<std::unique_ptr<CObjectFile>> RandomReaders(std::mt19937& rng, int maxEntries) {
    std::uniform_int_distribution<std::size_t> pick(0, Names.size() - 1);
    std::uniform_int_distribution<int> count(0, 8), entries(0, maxEntries);
    std::vector<std::unique_ptr<CObjectFile>> readers;
    for (int r = count(rng) / 3 + 1; r > 0; --r) {
        auto reader = std::make_unique<CListReader>("M", std::initializer_list<const char*>{});
        for (int e = entries(rng); e > 0; --e)
            reader->Add(Names[pick(rng)]);
        readers.push_back(std::move(reader));
    }
    return readers;
}

std::vector<std::unique_ptr<CObjectFile>>
Copy(const std::vector<std::unique_ptr<CObjectFile>>& readers) {
    std::vector<std::unique_ptr<CObjectFile>> copy;
    for (const auto& reader : readers) {
        auto c = std::make_unique<CListReader>("M", std::initializer_list<const char*>{});
        for (const auto& e : reader->GetEntries())
            c->Add(e->GetName());
        copy.push_back(std::move(c));
    }
    return copy;
}

// Both searches over the same random references and entries; `maxLines`
// and `maxEntries` bound their sizes. The index reads the file in blocks of
// a size taken in turn from `blockSizes`.
void ExpectSameAsScan(
    int rounds, int maxLines, int maxEntries, std::uint32_t seed,
    const std::vector<std::size_t>& blockSizes = {CReferenceIndex::DefaultBlockSize},
    std::size_t longLine = 0) {
    std::mt19937 rng(seed);
    for (int round = 0; round < rounds; ++round) {
        const std::string text = RandomReference(rng, maxLines, longLine);
        auto scanned = RandomReaders(rng, maxEntries);
        auto indexed = Copy(scanned);
        settings::Ordinal nextScan = 5, nextIndex = 5;
        CReferenceSearch scan(FileWith(text));
        const std::size_t blockSize =
            blockSizes[static_cast<std::size_t>(round) % blockSizes.size()];
        CReferenceIndex index(FileWith(text), EntryListsOf(indexed), blockSize);
        const auto expected = Apply(scan, scanned, nextScan);
        const auto actual = Apply(index, indexed, nextIndex);
        ASSERT_EQ(actual, expected)
            << "round " << round << ", blocks of " << blockSize << ", reference:\n"
            << text;
        ASSERT_EQ(nextIndex, nextScan);
    }
}

TEST(ReferenceIndex, FindsWhatThePlainScanFinds) {
    // Small files, where every corner meets every other.
    ExpectSameAsScan(3000, 12, 8, 20261222);
}

TEST(ReferenceIndex, FindsWhatThePlainScanFindsInLongFiles) {
    // Files longer than the search reads ahead, whose words are looked up
    // in several batches, with a piece's words on both sides of a batch.
    ExpectSameAsScan(150, 400, 60, 20261223);
}

TEST(ReferenceIndex, FindsWhatThePlainScanFindsReadingSmallBlocks) {
    // Blocks that end inside lines, hold one line, or less than one line
    // of the longest, so that lines are carried over and blocks grow.
    ExpectSameAsScan(600, 40, 12, 20261224, {1, 2, 7, 64, 509, 511, 1024});
}

TEST(ReferenceIndex, FindsWhatThePlainScanFindsInLinesOf100000Characters) {
    // Lines longer than a block of the index and the buffer of the scan.
    ExpectSameAsScan(60, 30, 10, 20261225, {1024, CReferenceIndex::DefaultBlockSize}, 100000);
}

} // namespace
