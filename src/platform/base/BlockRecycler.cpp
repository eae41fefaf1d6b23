#include "platform/base/BlockRecycler.h"

#include <new>

namespace gf {

BlockRecycler::~BlockRecycler() {
    for (FreeBlock*& head : free_) {
        while (head) {
            FreeBlock* next = head->next;
            ::operator delete(static_cast<void*>(head));
            head = next;
        }
    }
}

void* BlockRecycler::Take(std::size_t size) {
    if (size == 0) size = 1;
    if (!kKeepsBlocks || size > kLargest) return ::operator new(size);
    FreeBlock*& head = free_[SizeClass(size)];
    if (!head) return ::operator new(SizeClass(size) * kAlignment);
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
    head = new (block) FreeBlock{head};
}

}  // namespace gf
