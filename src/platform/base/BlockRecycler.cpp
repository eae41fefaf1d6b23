/*
 * Serves small memory blocks from larger slabs, with one free list per size class so that returned
 * blocks are reused. Take pops a block and refills an empty list, Give pushes it back, and slabs
 * return to the heap in the destructor. Sizes above kLargest bypass the lists. Give needs the size
 * passed to Take, since it selects the list; the stamped functions store that size in front of the
 * memory instead.
 */
#include "platform/base/BlockRecycler.h"

#include <algorithm>
#include <new>

namespace gf {

BlockRecycler::~BlockRecycler() {
    while (slabs_) {
        // Read before the delete, because the link lives inside the slab. Blocks still in use
        // vanish with their slab.
        Slab* next = slabs_->next;
        ::operator delete(static_cast<void*>(slabs_));
        slabs_ = next;
    }
}

void* BlockRecycler::Take(std::size_t size) {
    if (size == 0) size = 1;
    if (!kKeepsBlocks || size > kLargest) return ::operator new(size);
    FreeBlock*& head = free_[SizeClass(size)];
    if (!head) Refill(SizeClass(size));
    FreeBlock* block = head;
    head = block->next;
    return block;
}

void BlockRecycler::Give(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size == 0) size = 1;
    if (!kKeepsBlocks || size > kLargest) {
        ::operator delete(block);
        return;
    }
    FreeBlock*& head = free_[SizeClass(size)];
    // The link is written into the returned block itself, overwriting its contents.
    head = new (block) FreeBlock{head};
}

void BlockRecycler::Reserve(std::size_t size, std::size_t count) {
    if (size == 0) size = 1;
    if (!kKeepsBlocks || size > kLargest) return;
    const std::size_t sizeClass = SizeClass(size);
    // Counts blocks ever made, including those in use: with 40 made, reserving 100 adds 60.
    if (made_[sizeClass] < count) AddBlocks(sizeClass, count - made_[sizeClass]);
}

void BlockRecycler::Refill(std::size_t sizeClass) {
    const std::size_t blockBytes = sizeClass * kAlignment;
    const std::size_t most = std::max<std::size_t>(1, kSlabBytes / blockBytes);
    // Doubles the class, within limits: 100 blocks made asks for 100 more, raised to the least
    // refill and cut to what fits a slab, but never below one.
    AddBlocks(sizeClass, std::clamp<std::size_t>(std::max(made_[sizeClass], kLeastRefillBytes / blockBytes), 1, most));
}

void BlockRecycler::AddBlocks(std::size_t sizeClass, std::size_t count) {
    const std::size_t blockBytes = sizeClass * kAlignment;
    char* memory = static_cast<char*>(::operator new(kAlignment + count * blockBytes));
    slabs_ = new (memory) Slab{slabs_};
    FreeBlock*& head = free_[sizeClass];
    // Pushes from the last block to the first, so Take hands them out in rising address order. The
    // first kAlignment bytes hold the slab's link.
    for (std::size_t i = count; i-- > 0;) head = new (memory + kAlignment + i * blockBytes) FreeBlock{head};
    made_[sizeClass] += count;
}

namespace {
struct Stamp {
    BlockRecycler* recycler;  // null: the heap
    std::size_t size;
};
// A full alignment step, so the memory behind the stamp is aligned like the block itself.
constexpr std::size_t kStamp = BlockRecycler::kAlignment;
static_assert(sizeof(Stamp) <= kStamp);
}  // namespace

void* TakeStamped(BlockRecycler* recycler, std::size_t size) {
    void* block = recycler ? recycler->Take(size + kStamp) : ::operator new(size + kStamp);
    new (block) Stamp{recycler, size};
    return static_cast<char*>(block) + kStamp;
}

void GiveStamped(void* memory) noexcept {
    if (!memory) return;
    void* block = static_cast<char*>(memory) - kStamp;
    // Copied out, because Give may write its free-list link over the stamp.
    const Stamp stamp = *static_cast<const Stamp*>(block);
    if (stamp.recycler) {
        stamp.recycler->Give(block, stamp.size + kStamp);
    } else {
        ::operator delete(block);
    }
}

}  // namespace gf
