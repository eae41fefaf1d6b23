#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include <LinearMath/btAlignedAllocator.h>

#include "heapcount/HeapCount.h"
#include "platform/base/BlockRecycler.h"

namespace gf::test {
namespace {

bool PoolsKeepBlocks() { return heap::Counting() && BlockRecycler::kKeepsBlocks; }

bool Aligned(const void* block) { return reinterpret_cast<std::uintptr_t>(block) % BlockRecycler::kAlignment == 0; }

// A size that keeps growing takes ever larger runs of blocks at once: a thousand blocks cost a
// handful of allocations, and giving them all back and taking them again costs none.
TEST(PoolTest, AGrowingSizeReachesTheHeapEverMoreRarely) {
    if (!PoolsKeepBlocks()) GTEST_SKIP() << "a sanitized build gives every block back to the heap";
    heap::CountThisThread();
    BlockRecycler recycler;
    std::vector<void*> blocks;
    blocks.reserve(1000);
    const unsigned long long before = heap::Count();
    for (int i = 0; i < 1000; ++i) blocks.push_back(recycler.Take(48));
    const unsigned long long growing = heap::Count() - before;
    EXPECT_GT(growing, 0u);
    EXPECT_LE(growing, 12u) << "about one allocation per doubling";
    for (void* block : blocks) {
        EXPECT_TRUE(Aligned(block));
        recycler.Give(block, 48);
    }
    const unsigned long long again = heap::Count();
    for (void*& block : blocks) block = recycler.Take(40);  // the same size class
    EXPECT_EQ(heap::Count(), again);
    for (void* block : blocks) recycler.Give(block, 40);
}

// Room made ahead serves that many blocks of its size without the heap, all at once.
TEST(PoolTest, ReservedRoomServesThatManyBlocksWithoutTheHeap) {
    if (!PoolsKeepBlocks()) GTEST_SKIP() << "a sanitized build gives every block back to the heap";
    heap::CountThisThread();
    BlockRecycler recycler;
    recycler.Reserve(520, 300);
    std::vector<void*> blocks;
    blocks.reserve(300);
    const unsigned long long before = heap::Count();
    for (int i = 0; i < 300; ++i) blocks.push_back(recycler.Take(528));  // the same size class
    EXPECT_EQ(heap::Count(), before);
    void* beyond = recycler.Take(528);
    EXPECT_GT(heap::Count(), before) << "the room is used up";
    recycler.Give(beyond, 528);
    for (void* block : blocks) recycler.Give(block, 528);
}

// Bullet's memory comes from the pool too: its blocks are aligned as asked, are counted when
// new, and a block given back serves the next request of its size.
TEST(PoolTest, BulletsMemoryIsPooledAndCounted) {
    if (!PoolsKeepBlocks()) GTEST_SKIP() << "a sanitized build gives every block back to the heap";
    heap::CountThisThread();
    const unsigned long long before = heap::Count();
    void* first = btAlignedAlloc(200, 16);
    EXPECT_GT(heap::Count(), before) << "a new block is counted";
    EXPECT_TRUE(Aligned(first));
    btAlignedFree(first);
    const unsigned long long kept = heap::Count();
    void* second = btAlignedAlloc(200, 16);
    EXPECT_EQ(second, first);
    EXPECT_EQ(heap::Count(), kept);
    void* wide = btAlignedAlloc(100, 64);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(wide) % 64, 0u);
    btAlignedFree(wide);
    btAlignedFree(second);
}

}  // namespace
}  // namespace gf::test
