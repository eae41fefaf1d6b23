#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>

namespace gf {

/// Memory for what a world makes and unmakes over and over - objects, components and the
/// tokens of their handles. A block given back is kept, by size, and handed out again for the
/// next thing of that size, so a steady round of spawns stops reaching the heap once it has
/// been through once. A size that runs dry gets as many new blocks at once as it has had so
/// far (at least kLeastRefillBytes' worth, up to kSlabBytes), so a pool that is still growing
/// reaches the heap ever more rarely; Reserve makes room ahead for a known need.
/// Blocks are aligned to kAlignment; those over kLargest go to the heap. Like the world, it
/// serves one thread.
class BlockRecycler {
public:
    static constexpr std::size_t kAlignment = 16;
    static constexpr std::size_t kLargest = 8192;
    /// The most one refill of a size takes from the heap at once.
    static constexpr std::size_t kSlabBytes = 64 * 1024;
    /// The least one refill takes: the first blocks of a small size come many at once.
    static constexpr std::size_t kLeastRefillBytes = 4 * 1024;
    /// Under AddressSanitizer every block goes straight back to the heap, so a use after
    /// destruction is still reported instead of landing quietly in a kept block.
#if defined(__SANITIZE_ADDRESS__)
    static constexpr bool kKeepsBlocks = false;
#else
    static constexpr bool kKeepsBlocks = true;
#endif

    BlockRecycler() = default;
    BlockRecycler(const BlockRecycler&) = delete;
    BlockRecycler& operator=(const BlockRecycler&) = delete;
    /// Frees all its memory (blocks still handed out must not come back after this).
    ~BlockRecycler();

    void* Take(std::size_t size);
    /// `size` is what the block was taken for.
    void Give(void* block, std::size_t size) noexcept;
    /// Makes room, in one run from the heap, for `count` blocks of `size` in all (handed out or
    /// kept): taking that many later reaches the heap not once.
    void Reserve(std::size_t size, std::size_t count);

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    /// Heads each run of blocks taken from the heap at once, kAlignment bytes before them.
    struct Slab {
        Slab* next;
    };
    static constexpr std::size_t kClasses = kLargest / kAlignment + 1;
    static std::size_t SizeClass(std::size_t size) { return (size + kAlignment - 1) / kAlignment; }
    void Refill(std::size_t sizeClass);
    /// Adds `count` new blocks to the class's free list.
    void AddBlocks(std::size_t sizeClass, std::size_t count);

    std::array<FreeBlock*, kClasses> free_{};
    std::array<std::size_t, kClasses> made_{};  // blocks made of each size so far
    Slab* slabs_ = nullptr;
};

/// A block that carries where it came from (a recycler, or null for the heap) and its size in
/// a header of kAlignment bytes before it, for memory given back by pointer alone.
void* TakeStamped(BlockRecycler* recycler, std::size_t size);
void GiveStamped(void* memory) noexcept;

/// A standard allocator over a shared recycler, which it keeps alive: a handle's token may
/// outlive the world that made it, and its memory still goes back to the recycler. Made
/// without one it uses the heap; a container moved into takes the other's allocator along.
template <class T>
class RecyclingAllocator {
public:
    using value_type = T;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;
    static_assert(alignof(T) <= BlockRecycler::kAlignment);

    RecyclingAllocator() = default;
    explicit RecyclingAllocator(std::shared_ptr<BlockRecycler> recycler) : recycler_(std::move(recycler)) {}
    template <class U>
    RecyclingAllocator(const RecyclingAllocator<U>& other) : recycler_(other.Recycler()) {}

    T* allocate(std::size_t n) {
        const std::size_t size = n * sizeof(T);
        return static_cast<T*>(recycler_ ? recycler_->Take(size) : ::operator new(size));
    }
    void deallocate(T* block, std::size_t n) noexcept {
        if (recycler_) {
            recycler_->Give(block, n * sizeof(T));
        } else {
            ::operator delete(block);
        }
    }
    const std::shared_ptr<BlockRecycler>& Recycler() const { return recycler_; }

    template <class U>
    friend bool operator==(const RecyclingAllocator& a, const RecyclingAllocator<U>& b) {
        return a.recycler_ == b.Recycler();
    }

private:
    std::shared_ptr<BlockRecycler> recycler_;
};

/// Class-level new and delete through a BlockRecycler, for a type a world makes over and over
/// (T derives from RecycledIn<T>): `new (recycler) T(...)` takes the block from the recycler and
/// deleting the object gives it back there; a plain `new T` (a test's) uses the heap. Each
/// block starts with a header saying where it came from and how large it is.
template <class T>
class RecycledIn {
public:
    static void* operator new(std::size_t size) { return TakeStamped(nullptr, size); }
    static void* operator new(std::size_t size, BlockRecycler& recycler) { return TakeStamped(&recycler, size); }
    // For a constructor that throws.
    static void operator delete(void* object) { GiveStamped(object); }
    static void operator delete(void* object, BlockRecycler&) { GiveStamped(object); }
    static void operator delete(RecycledIn* object, std::destroying_delete_t) {
        T* typed = static_cast<T*>(object);
        void* whole = typed;
        if constexpr (std::is_polymorphic_v<T>) whole = dynamic_cast<void*>(typed);  // the concrete object
        typed->~T();
        GiveStamped(whole);
    }
};

}  // namespace gf
