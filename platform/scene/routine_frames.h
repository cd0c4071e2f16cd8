#pragma once
// The memory of routines' coroutine frames, kept for reuse: a routine started in steady play takes
// a frame an ended one gave back instead of asking the heap. Each thread keeps its own.
#include <cstddef>

namespace platform::routine_frames {

[[nodiscard]] void* Take(std::size_t size);
void Give(void* frame, std::size_t size) noexcept;

}  // namespace platform::routine_frames
