/*
 * Exercises the block pool with a random mix of live blocks, with a block freed and requested
 * again at once, and with containers that allocate through it. The random test stamps every block
 * with a byte pattern and rereads it before release, so a write that strays into a block with
 * another pattern shows up as a changed byte. Both generators have fixed seeds, which lets a
 * failing sequence be replayed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <unordered_map>
#include <vector>

#include "host/core/BlockPool.h"

using namespace host;

namespace {

struct Live {
    unsigned char* block;
    size_t bytes;
    unsigned char mark;
    // Records which pair of calls the block belongs to: a sized block is freed by its pointer
    // alone, the other kind needs the byte count it was requested with.
    bool sized;
};

void Fill(const Live& l) {
    std::memset(l.block, l.mark, l.bytes);
}

bool Intact(const Live& l) {
    for (size_t i = 0; i < l.bytes; ++i)
        if (l.block[i] != l.mark) return false;
    return true;
}

void Release(const Live& l) {
    if (l.sized) {
        BlockPool::FreeSized(l.block);
    } else {
        BlockPool::Free(l.block, l.bytes);
    }
}

// Blocks of every size class and beyond the largest, taken and given back in a random order: no
// two live blocks overlap (each keeps what was written into it) and every one is aligned for any
// object new may place there.
TEST(BlockPool, LiveBlocksNeverOverlapAndAreAligned) {
    std::mt19937 rng(11);
    // The range starts at 0, so empty requests are drawn too and must still give a non-null,
    // aligned pointer.
    std::uniform_int_distribution<size_t> size(0, BlockPool::kLargestBlock + 200);
    std::vector<Live> live;
    unsigned char mark = 1;
    for (int step = 0; step < 20000; ++step) {
        // About one step in three frees and the others allocate, so the live set grows by roughly
        // a third of a block per step, to several thousand by the end.
        if (!live.empty() && rng() % 3 == 0) {
            size_t i = rng() % live.size();
            ASSERT_TRUE(Intact(live[i])) << "a block of " << live[i].bytes << " bytes was overwritten";
            Release(live[i]);
            // Order does not matter here, so the last entry fills the gap and removal takes
            // constant time.
            live[i] = live.back();
            live.pop_back();
            continue;
        }
        const size_t bytes = size(rng);
        const bool sized = rng() % 2 == 0;
        void* p = sized ? BlockPool::AllocateSized(bytes) : BlockPool::Allocate(bytes);
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(reinterpret_cast<uintptr_t>(p) % __STDCPP_DEFAULT_NEW_ALIGNMENT__, 0u) << bytes << " bytes";
        live.push_back({static_cast<unsigned char*>(p), bytes, mark, sized});
        Fill(live.back());
        // Marks run from 1 to 250 and wrap (250 % 250 + 1 = 1). Zero is never used, so zeroed
        // memory cannot pass for a block's content.
        mark = static_cast<unsigned char>(mark % 250 + 1);
    }
    for (const Live& l : live) {
        EXPECT_TRUE(Intact(l));
        Release(l);
    }
}

TEST(BlockPool, AFreedBlockIsHandedOutAgainForItsSizeClass) {
    if (!BlockPool::Recycles()) GTEST_SKIP() << "blocks come straight from the heap in this build";
    for (size_t bytes : {size_t{1}, size_t{16}, size_t{17}, size_t{200}, BlockPool::kLargestBlock}) {
        void* a = BlockPool::Allocate(bytes);
        BlockPool::Free(a, bytes);
        void* b = BlockPool::Allocate(bytes);
        EXPECT_EQ(a, b) << bytes << " bytes";
        BlockPool::Free(b, bytes);
    }
}

// Node and vector storage over the pool behaves as the standard one does.
TEST(BlockPool, ContainersOverThePoolMatchTheStandardOnes) {
    std::unordered_map<uint64_t, int, std::hash<uint64_t>, std::equal_to<uint64_t>,
                       BlockAllocator<std::pair<const uint64_t, int>>>
        pooled;
    std::map<uint64_t, int> reference;
    PooledVector<int> list;
    std::mt19937 rng(3);
    for (int step = 0; step < 5000; ++step) {
        // With 300 keys over 5000 steps, inserts often overwrite and erases both hit and miss, so
        // the returned counts compared below are 1 as well as 0.
        uint64_t key = rng() % 300;
        if (rng() % 2) {
            pooled[key] = step;
            reference[key] = step;
            list.push_back(step);
        } else {
            EXPECT_EQ(pooled.erase(key), reference.erase(key));
        }
    }
    ASSERT_EQ(pooled.size(), reference.size());
    for (const auto& [key, value] : reference) EXPECT_EQ(pooled.at(key), value);
    // Steps were appended in rising order, so the list must still rise strictly after its storage
    // has grown many times.
    for (size_t i = 1; i < list.size(); ++i) ASSERT_LT(list[i - 1], list[i]);
}

}  // namespace
