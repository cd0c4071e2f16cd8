#include "platform/scene/routine_frames.h"

#include <new>
#include <utility>

namespace platform::routine_frames {
namespace {

// Frames are kept by size, in steps of 64 bytes; larger ones go straight to the heap.
constexpr std::size_t kStep = 64;
constexpr std::size_t kClasses = 32;

struct FreeFrame {
    FreeFrame* next;
};

std::size_t ClassOf(std::size_t size) { return (size + kStep - 1) / kStep; }

thread_local bool poolAlive = false;

struct Pool {
    FreeFrame* free[kClasses + 1] = {};
    Pool() { poolAlive = true; }
    ~Pool() {
        poolAlive = false;
        for (FreeFrame*& list : free)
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
    if (c > kClasses) return ::operator new(size);
    FreeFrame*& list = ThisThreadsPool().free[c];
    if (!list) return ::operator new(c * kStep);
    return std::exchange(list, list->next);
}

void Give(void* frame, std::size_t size) noexcept {
    const std::size_t c = ClassOf(size);
    // A frame freed while the thread ends, after its pool went, goes back to the heap.
    if (c > kClasses || !poolAlive) {
        ::operator delete(frame);
        return;
    }
    FreeFrame*& list = ThisThreadsPool().free[c];
    list = new (frame) FreeFrame{list};
}

}  // namespace platform::routine_frames
