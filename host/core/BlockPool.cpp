/*
 * Serves small blocks from per-thread free lists, one list for each 16-byte step of size, and cuts
 * up a fresh 16 KiB chunk when a list is empty. Allocate pops the head of a list and Free pushes
 * onto one, so Free must be given the allocated size to find the same list. AllocateSized and
 * FreeSized carry that size in front of the block.
 */
#include "host/core/BlockPool.h"

#include <algorithm>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#define MECH_BLOCKS_FROM_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MECH_BLOCKS_FROM_HEAP 1
#endif
#endif

namespace host::BlockPool {

namespace {

constexpr size_t kGrain = 16;  // the default new alignment, and the step between size classes
constexpr size_t kClasses = kLargestBlock / kGrain;
constexpr size_t kChunkBytes = 16 * 1024;
constexpr size_t kSizeHeader = kGrain;  // keeps the block behind it aligned

static_assert(kGrain >= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

struct FreeBlock {
    FreeBlock* next;
};

struct Lists {
    FreeBlock* free[kClasses] = {};
};

thread_local Lists t_lists;

// Rounds up to whole grains, counting from zero: 1 to 16 bytes give 0, 17 give 1, 1024 give 63,
// the last list. Zero bytes count as one, since the subtraction would otherwise wrap.
[[maybe_unused]] size_t ClassOf(size_t bytes) {
    return (std::max<size_t>(bytes, 1) + kGrain - 1) / kGrain - 1;
}

[[maybe_unused]] void Refill(size_t cls) {
    const size_t size = (cls + 1) * kGrain;
    const size_t count = std::max<size_t>(kChunkBytes / size, 1);
    char* chunk = static_cast<char*>(::operator new(count* size));
    FreeBlock*& head = t_lists.free[cls];
    // Pushing the last block first leaves the list in address order.
    for (size_t i = count; i-- > 0;) {
        auto* b = reinterpret_cast<FreeBlock*>(chunk + i * size);
        b->next = head;
        head = b;
    }
}

}  // namespace

bool Recycles() {
#ifdef MECH_BLOCKS_FROM_HEAP
    return false;
#else
    return true;
#endif
}

void* Allocate(size_t bytes) {
#ifdef MECH_BLOCKS_FROM_HEAP
    return ::operator new(bytes);
#else
    if (bytes > kLargestBlock) return ::operator new(bytes);
    const size_t cls = ClassOf(bytes);
    FreeBlock*& head = t_lists.free[cls];
    if (!head) Refill(cls);
    FreeBlock* b = head;
    head = b->next;
    return b;
#endif
}

void Free(void* block, size_t bytes) noexcept {
    if (!block) return;
#ifdef MECH_BLOCKS_FROM_HEAP
    (void)bytes;
    ::operator delete(block);
#else
    if (bytes > kLargestBlock) {
        ::operator delete(block);
        return;
    }
    FreeBlock*& head = t_lists.free[ClassOf(bytes)];
    auto* b = static_cast<FreeBlock*>(block);
    // The link overwrites the block's first bytes.
    b->next = head;
    head = b;
#endif
}

void* AllocateSized(size_t bytes) {
    // The stored size includes the header, so FreeSized takes the same path back: 1010 bytes
    // become 1026 and use the heap.
    const size_t whole = bytes + kSizeHeader;
    char* p = static_cast<char*>(Allocate(whole));
    *reinterpret_cast<size_t*>(p) = whole;
    return p + kSizeHeader;
}

void FreeSized(void* block) noexcept {
    if (!block) return;
    char* p = static_cast<char*>(block) - kSizeHeader;
    Free(p, *reinterpret_cast<size_t*>(p));
}

}  // namespace host::BlockPool
