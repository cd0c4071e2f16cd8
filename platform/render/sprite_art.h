#pragma once
// The registry of art drawn in code. A painter, installed by the game, paints a sprite by name
// into a canvas; each name is painted once and kept. Names the painter does not know get a
// magenta placeholder, so a missing sprite shows on screen instead of failing.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/pixel_canvas.h"

namespace platform {

class SpriteArt {
public:
    using Painter = std::function<bool(const std::string& name, PixelCanvas& out)>;

    // Replaces the painter and forgets everything painted so far.
    static void SetPainter(Painter painter);
    // The sprite's pixels at mip level `level` (0: as painted; each level halves the size).
    // Never null: unknown names give the placeholder.
    [[nodiscard]] static std::shared_ptr<const PixelCanvas> Get(const std::string& name, int level = 0);
    // Whether the painter knows the name (paints it if needed).
    [[nodiscard]] static bool Has(const std::string& name);
    // Grows whenever the painter changes, so texture caches know to start over.
    [[nodiscard]] static std::uint64_t Revision();
    [[nodiscard]] static PixelCanvas Placeholder();
};

// Paints the named sprites and their mip levels ahead, on a thread of its own at the lowest
// priority, so that a sprite first seen in play (a section's drone, a multiplier badge) is not
// painted in the middle of a frame. Sprites are painted outside the registry's lock, so a frame
// that needs another sprite meanwhile waits for no one. Destroying it waits for the sprite in
// hand and stops.
class ArtPainter {
public:
    explicit ArtPainter(std::vector<std::string> names);
    ~ArtPainter();
    ArtPainter(const ArtPainter&) = delete;
    ArtPainter& operator=(const ArtPainter&) = delete;

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace platform
