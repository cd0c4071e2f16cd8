#include "platform/scene/recycled_memory.h"

#include <utility>

namespace platform::recycled {
namespace {

// Blocks are kept by size, in steps of 16 bytes (the heap's own alignment); larger ones go
// straight to the heap.
constexpr std::size_t kStep = 16;
constexpr std::size_t kClasses = 128;

struct FreeBlock {
    FreeBlock* next;
};

std::size_t ClassOf(std::size_t size) { return (size + kStep - 1) / kStep; }

thread_local bool poolAlive = false;

struct Pool {
    FreeBlock* free[kClasses + 1] = {};
    Pool() { poolAlive = true; }
    ~Pool() {
        poolAlive = false;
        for (FreeBlock*& list : free)
            while (list) ::operator delete(std::exchange(list, list->next));
    }
};

Pool& ThisThreadsPool() {
    thread_local Pool pool;
    return pool;
}

}  // namespace

void* Take(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (!kRecycles || c > kClasses) return ::operator new(size);
    FreeBlock*& list = ThisThreadsPool().free[c];
    if (!list) return ::operator new(c * kStep);
    return std::exchange(list, list->next);
}

void Give(void* block, std::size_t size) noexcept {
    if (!block) return;
    const std::size_t c = ClassOf(size);
    // A block freed while the thread ends, after its pool went, goes back to the heap.
    if (!kRecycles || c > kClasses || !poolAlive) {
        ::operator delete(block);
        return;
    }
    FreeBlock*& list = ThisThreadsPool().free[c];
    list = new (block) FreeBlock{list};
}

}  // namespace platform::recycled
