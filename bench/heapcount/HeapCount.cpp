#include "HeapCount.h"

#include <cstdlib>
#include <new>

namespace gf::heap {
namespace {
unsigned long long counted = 0;
void (*observer)() = nullptr;
thread_local bool countHere = false;
}  // namespace

void CountThisThread() { countHere = true; }
unsigned long long Count() { return counted; }
void SetObserver(void (*watch)()) { observer = watch; }

#if defined(__SANITIZE_ADDRESS__)
bool Counting() { return false; }
}  // namespace gf::heap
#else
bool Counting() { return true; }

namespace {
thread_local bool observing = false;

void Note() {
    if (!countHere || observing) return;
    ++counted;
    if (!observer) return;
    observing = true;
    observer();
    observing = false;
}

void* Allocate(std::size_t size) {
    Note();
    if (void* block = std::malloc(size ? size : 1)) return block;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    Note();
    const auto alignment = static_cast<std::size_t>(align);
    if (void* block = std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)) return block;
    throw std::bad_alloc();
}
}  // namespace
}  // namespace gf::heap

void* operator new(std::size_t size) { return gf::heap::Allocate(size); }
void* operator new[](std::size_t size) { return gf::heap::Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    gf::heap::Note();
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void* operator new(std::size_t size, std::align_val_t align) { return gf::heap::AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return gf::heap::AllocateAligned(size, align); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
#endif
