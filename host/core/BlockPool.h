// Recycled small blocks for what a running game makes and ends all the time (scene objects,
// components, physics proxies and the physics library's own pieces, container nodes): a freed
// block goes on the free list of its size class and is handed out again, so a game in a steady
// state takes nothing new from the heap. Larger blocks come from the heap each time. Memory taken
// for a size class stays with it for the life of the program. Each thread has its own lists.
// Sanitizer builds pass every block straight to the heap, so that use after free is still caught.
#pragma once

#include <cstddef>
#include <new>
#include <vector>

namespace host::BlockPool {

constexpr size_t kLargestBlock = 1024;

void* Allocate(size_t bytes);
// bytes: the size it was allocated with.
void Free(void* block, size_t bytes) noexcept;

// Whether freed blocks are handed out again (not in sanitizer builds).
bool Recycles();

// For allocators that free without a size: the size is kept in front of the block.
void* AllocateSized(size_t bytes);
void FreeSized(void* block) noexcept;

}  // namespace host::BlockPool

namespace host {

// Gives a class's instances their memory from the block pool (sized delete: a class with a
// virtual destructor is freed with its most derived size).
struct PooledBlocks {
    static void* operator new(size_t bytes) { return BlockPool::Allocate(bytes); }
    static void operator delete(void* block, size_t bytes) noexcept { BlockPool::Free(block, bytes); }
};

// A standard allocator over the block pool, for node-based containers and short vectors.
template <class T>
struct BlockAllocator {
    static_assert(alignof(T) <= 16, "blocks are aligned to 16 bytes");
    using value_type = T;
    BlockAllocator() = default;
    template <class U>
    BlockAllocator(const BlockAllocator<U>&) noexcept {}
    T* allocate(size_t n) { return static_cast<T*>(BlockPool::Allocate(n * sizeof(T))); }
    void deallocate(T* p, size_t n) noexcept { BlockPool::Free(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const BlockAllocator<U>&) const noexcept {
        return true;
    }
};

// A vector whose storage comes from the block pool, for short lists made and dropped often.
template <class T>
using PooledVector = std::vector<T, BlockAllocator<T>>;

}  // namespace host
