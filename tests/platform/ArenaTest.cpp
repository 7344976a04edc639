#include "platform/Arena.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory_resource>
#include <string>
#include <vector>

// Blocks of every size, from a few bytes to more than the largest block,
// come back aligned and apart from each other: each keeps its own bytes.
TEST(Arena, AllocationsAreAlignedAndKeepTheirBytes) {
    CArena arena;
    struct Piece {
        unsigned char* m_pAt;
        std::size_t m_nSize;
        unsigned char m_nFill;
    };
    std::vector<Piece> pieces;
    const std::size_t sizes[] = {1, 7, 56, 4096, 5000, 100, std::size_t{40} << 20, 3, 1 << 20};
    const std::size_t alignments[] = {1, 8, 16, 64};
    unsigned char fill = 1;
    for (int round = 0; round < 2; ++round) {
        for (const std::size_t size : sizes) {
            const std::size_t alignment = alignments[(round + size) % 4];
            auto* at = static_cast<unsigned char*>(arena.Allocate(size, alignment));
            ASSERT_NE(at, nullptr);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(at) % alignment, 0u);
            std::memset(at, fill, size);
            pieces.push_back({at, size, fill++});
        }
    }
    for (const Piece& piece : pieces) {
        EXPECT_EQ(piece.m_pAt[0], piece.m_nFill);
        EXPECT_EQ(piece.m_pAt[piece.m_nSize - 1], piece.m_nFill);
        EXPECT_EQ(piece.m_pAt[piece.m_nSize / 2], piece.m_nFill);
    }
}

TEST(Arena, ServesAsAMemoryResourceForStrings) {
    CArena arena;
    std::pmr::vector<std::pmr::string> names(&arena);
    for (int i = 0; i < 10000; ++i)
        names.emplace_back("a name long enough to leave the string itself " + std::to_string(i));
    EXPECT_EQ(names[9999], "a name long enough to leave the string itself 9999");
    EXPECT_EQ(names[0], "a name long enough to leave the string itself 0");
}
