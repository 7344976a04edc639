#include "platform/Arena.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <memory_resource>
#include <string>
#include <thread>
#include <utility>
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

// Arenas on several threads take their small blocks from shared pieces: each
// keeps its bytes while the others fill theirs, and gives its blocks back
// from whichever thread destroys it.
TEST(Arena, ArenasOnSeveralThreadsKeepTheirBytes) {
    constexpr int Threads = 6;
    constexpr int ArenasEach = 120;
    struct Filled {
        std::unique_ptr<CArena> m_arena;
        std::vector<std::pair<unsigned char*, std::size_t>> m_pieces;
        unsigned char m_nFill = 0;
    };
    const auto check = [](const Filled& filled) {
        for (const auto& [at, size] : filled.m_pieces)
            for (std::size_t i = 0; i < size; i += 997)
                if (at[i] != filled.m_nFill)
                    return false;
        return true;
    };
    std::vector<std::vector<Filled>> kept(Threads);
    std::vector<int> failures(Threads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([&, t] {
            for (int a = 0; a < ArenasEach; ++a) {
                Filled filled{
                    std::make_unique<CArena>(), {}, static_cast<unsigned char>(t * ArenasEach + a)};
                // From a first small block to blocks of the heap.
                for (std::size_t size = 40; size < (std::size_t{1} << 18); size = size * 3 / 2) {
                    auto* at = static_cast<unsigned char*>(filled.m_arena->Allocate(size, 8));
                    std::memset(at, filled.m_nFill, size);
                    filled.m_pieces.emplace_back(at, size);
                }
                if (!check(filled))
                    ++failures[t];
                // Every other arena goes at once, the rest at the end.
                if (a % 2 == 0)
                    kept[t].push_back(std::move(filled));
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < Threads; ++t) {
        EXPECT_EQ(failures[t], 0) << "thread " << t;
        for (const Filled& filled : kept[t])
            EXPECT_TRUE(check(filled)) << "thread " << t;
    }
}
