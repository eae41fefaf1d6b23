#include "platform/physics/BulletMemory.h"

#include <cstddef>
#include <mutex>
#include <new>

#include <LinearMath/btAlignedAllocator.h>

#include "platform/base/BlockRecycler.h"

namespace gf::detail {
namespace {

/// Each block starts with its size and alignment; Bullet's free gives back only the pointer.
struct Header {
    std::size_t size;       // what the caller asked for
    std::size_t alignment;  // over kAlignment: a block of its own from aligned operator new
};
constexpr std::size_t kHeader = BlockRecycler::kAlignment;
static_assert(sizeof(Header) <= kHeader);

/// Never destroyed: Bullet objects of static lifetime may give memory back after exit
/// handlers have run.
struct Pool {
    Pool() {
        // When a compound body first touches another, Bullet gives the pair a stack of 64 tree
        // nodes and a one-entry list of contact manifolds. Room for many such pairs from the
        // start keeps a race meeting more touching pairs than ever before off the heap.
        constexpr std::size_t kPairsAhead = 256;
        constexpr std::size_t kNodeStack = 64 * sizeof(void*);
        constexpr std::size_t kManifoldList = sizeof(void*);
        for (const std::size_t size : {kNodeStack, kManifoldList}) blocks.Reserve(size + kHeader, kPairsAhead);
    }
    std::mutex lock;
    BlockRecycler blocks;
};
Pool& ThePool() {
    static Pool* pool = new Pool;
    return *pool;
}

Header& HeaderOf(void* memory) { return *static_cast<Header*>(static_cast<void*>(static_cast<char*>(memory) - kHeader)); }

void* Allocate(std::size_t size, int alignment) {
    const auto align = static_cast<std::size_t>(alignment > 0 ? alignment : 1);
    char* memory = nullptr;
    if (align > BlockRecycler::kAlignment) {
        memory = static_cast<char*>(::operator new(size + align, std::align_val_t(align))) + align;
    } else {
        Pool& pool = ThePool();
        const std::lock_guard guard(pool.lock);
        memory = static_cast<char*>(pool.blocks.Take(size + kHeader)) + kHeader;
    }
    new (memory - kHeader) Header{size, align};
    return memory;
}

void Release(void* memory) {
    if (!memory) return;
    const Header header = HeaderOf(memory);
    char* block = static_cast<char*>(memory);
    if (header.alignment > BlockRecycler::kAlignment) {
        ::operator delete(block - header.alignment, std::align_val_t(header.alignment));
        return;
    }
    Pool& pool = ThePool();
    const std::lock_guard guard(pool.lock);
    pool.blocks.Give(block - kHeader, header.size + kHeader);
}

}  // namespace

bool InstallBulletMemory() {
    static const bool installed = [] {
        btAlignedAllocSetCustomAligned(Allocate, Release);
        return true;
    }();
    return installed;
}

}  // namespace gf::detail
