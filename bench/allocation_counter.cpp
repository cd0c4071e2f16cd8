/*
 * Replaces the program's allocation functions and passes each request on to the real allocator,
 * counting it when the calling thread has a CountAllocations alive. Operator new adds to its own
 * total and then reaches the general one through malloc, or directly in sanitizer builds. With
 * tracing on, stacks gather in one table and are merged into a second when kept. The tables are
 * shared and unlocked, so tracing needs all counting to stay on one thread.
 */
#include "bench/allocation_counter.h"

#include <execinfo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define SKYSWING_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SKYSWING_SANITIZED 1
#endif
#endif

namespace {

#ifdef SKYSWING_SANITIZED
constexpr bool kCountMalloc = false;
#else
constexpr bool kCountMalloc = true;
#endif

// Trivial thread-locals: malloc may run before anything is constructed.
thread_local int countingDepth = 0;
thread_local long counted = 0;
thread_local long countedNews = 0;
// Stops recursion: an allocation made while a stack is recorded would otherwise come back through
// Count into Trace.
thread_local bool inTrace = false;
bool tracing = false;

struct Stack {
    static constexpr int kFrames = 24;
    void* frames[kFrames];
    int depth;
    long count;
};
// Fixed storage: the tracer must not allocate while it records. Stacks gather in `recent` until
// they are kept or dropped.
constexpr int kStacks = 1024;
struct Stacks {
    Stack stack[kStacks];
    int count = 0;
    long lost = 0;  // allocations whose stack found no room

    // Merges equal stacks by adding their counts, which serves both single records and whole
    // tables: 5 and 3 become 8. When the table is full, known stacks still count and only new ones
    // go to lost.
    void Add(const Stack& s) {
        for (int i = 0; i < count; ++i)
            if (stack[i].depth == s.depth && std::memcmp(stack[i].frames, s.frames, sizeof(void*) * s.depth) == 0) {
                stack[i].count += s.count;
                return;
            }
        if (count < kStacks) stack[count++] = s;
        else lost += s.count;
    }
};
Stacks recent, kept;

void Trace() {
    inTrace = true;
    Stack s{};
    s.depth = backtrace(s.frames, Stack::kFrames);
    s.count = 1;
    recent.Add(s);
    inTrace = false;
}

void Count() {
    if (countingDepth == 0 || inTrace) return;
    ++counted;
    if (tracing) Trace();
}

void CountNew() {
    if (countingDepth > 0 && !inTrace) ++countedNews;
    // Only where malloc is not replaced; elsewhere the malloc below reaches Count itself, and
    // counting here would double it.
    if constexpr (!kCountMalloc) Count();
}

void* NewOrThrow(std::size_t size) {
    CountNew();
    // Operator new must return a non-null pointer even for size 0, while malloc(0) may return
    // null.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* AlignedNewOrThrow(std::size_t size, std::align_val_t align) {
    CountNew();
    const auto a = static_cast<std::size_t>(align);
    // Rounds the size up to a multiple of the alignment: 20 bytes at 16 become 32, and 0 becomes
    // 16.
    if (void* p = std::aligned_alloc(a, (std::max<std::size_t>(size, 1) + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}

}  // namespace

#ifndef SKYSWING_SANITIZED
// glibc's own allocator, under the names it exports for replacements like this one.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);

void* malloc(std::size_t size) {
    Count();
    return __libc_malloc(size);
}
void* calloc(std::size_t n, std::size_t size) {
    Count();
    return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t size) {
    // In glibc a size of zero frees the block, so it is not counted; any other resize counts as
    // one allocation.
    if (size) Count();
    return __libc_realloc(p, size);
}
void* memalign(std::size_t align, std::size_t size) {
    Count();
    return __libc_memalign(align, size);
}
void* aligned_alloc(std::size_t align, std::size_t size) {
    Count();
    return __libc_memalign(align, size);
}
int posix_memalign(void** out, std::size_t align, std::size_t size) {
    // The alignment must be a power of two no smaller than a pointer: 16 passes, 12 does not.
    // Errors are returned and leave the out pointer untouched.
    if (align < sizeof(void*) || (align & (align - 1)) != 0) return 22;  // EINVAL
    Count();
    void* p = __libc_memalign(align, size);
    if (!p) return 12;  // ENOMEM
    *out = p;
    return 0;
}
void free(void* p) { __libc_free(p); }
}
#endif

// GCC takes the replacement's free of its own malloc for a mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) { return NewOrThrow(size); }
void* operator new[](std::size_t size) { return NewOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // The throwing path does the counting, and its exception becomes the null this form promises.
    try {
        return NewOrThrow(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void* operator new(std::size_t size, std::align_val_t align) { return AlignedNewOrThrow(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return AlignedNewOrThrow(size, align); }
// Each form of delete can end in free, because the forms of new above take their memory from
// malloc or aligned_alloc.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace bench {

CountAllocations::CountAllocations() {
    if (countingDepth == 0 && std::getenv("SKYSWING_ALLOC_TRACE")) {
        void* warm[1];
        backtrace(warm, 1);  // loads the unwinder, which allocates, before anything is counted
        tracing = true;
    }
    // Raised last, so nothing the constructor does is counted. The depth is per thread, so the
    // object must be destroyed on the thread that made it.
    ++countingDepth;
}

CountAllocations::~CountAllocations() { --countingDepth; }

// Never reset; measure a stretch by the difference between two readings.
long CountedAllocations() { return counted; }

long CountedNews() { return countedNews; }

bool CountsMalloc() { return kCountMalloc; }

bool TracesEvents() {
    // The environment is read once, on the first call.
    static const bool events = [] {
        const char* what = std::getenv("SKYSWING_ALLOC_TRACE");
        return what && std::strcmp(what, "events") == 0;
    }();
    return events;
}

void KeepTraces() {
    for (int i = 0; i < recent.count; ++i) kept.Add(recent.stack[i]);
    kept.lost += recent.lost;
    DropTraces();
}

void DropTraces() {
    // Resetting the count is enough, as Add looks only at entries below it and overwrites the
    // rest.
    recent.count = 0;
    recent.lost = 0;
}

void PrintTraces() {
    if (!tracing) return;
    KeepTraces();
    std::sort(kept.stack, kept.stack + kept.count, [](const Stack& a, const Stack& b) { return a.count > b.count; });
    for (int i = 0; i < kept.count; ++i) {
        std::fprintf(stderr, "== %ld allocations from\n", kept.stack[i].count);
        // The frames are written straight to descriptor 2, so the heading is flushed first to stay
        // above them.
        std::fflush(stderr);
        backtrace_symbols_fd(kept.stack[i].frames, kept.stack[i].depth, 2);
    }
    if (kept.lost) std::fprintf(stderr, "== %ld more from stacks not kept\n", kept.lost);
    kept.count = 0;
    kept.lost = 0;
}

}  // namespace bench
