#pragma once
// Memory of scene objects, components, their life tokens and routines' coroutine frames, kept
// for reuse: what comes and goes in play (a section placed, a coin, a popup) takes the blocks
// that earlier copies gave back instead of asking the heap, so a steady run stops allocating
// once its busiest moment has been seen. Each thread keeps its own blocks.
//
// Under AddressSanitizer every block goes straight to the heap and back, so a use after free
// is still caught.
#include <cstddef>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define SKYSWING_RECYCLE_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SKYSWING_RECYCLE_OFF 1
#endif
#endif

namespace platform::recycled {

#ifdef SKYSWING_RECYCLE_OFF
inline constexpr bool kRecycles = false;
#else
inline constexpr bool kRecycles = true;
#endif

[[nodiscard]] void* Take(std::size_t size);
void Give(void* block, std::size_t size) noexcept;

// Class-level allocation through the recycler, for classes deleted through their own type or a
// virtual destructor (so the size given back is the size taken).
struct Recycled {
    static void* operator new(std::size_t size) { return Take(size); }
    static void operator delete(void* block, std::size_t size) noexcept { Give(block, size); }
    // Over-aligned types keep the heap's aligned forms.
    static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
    static void operator delete(void* block, std::align_val_t align) noexcept { ::operator delete(block, align); }
};

// A standard allocator over the recycler, for the containers and shared states those objects own.
template <typename T>
struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <typename U>
    Allocator(const Allocator<U>&) noexcept {}
    [[nodiscard]] T* allocate(std::size_t n) { return static_cast<T*>(Take(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { Give(p, n * sizeof(T)); }
    template <typename U>
    bool operator==(const Allocator<U>&) const noexcept { return true; }
};

// A list filled as an object is made (a component's tables, an object's children).
template <typename T>
using Vector = std::vector<T, Allocator<T>>;

}  // namespace platform::recycled
