#pragma once
// The registry of art drawn in code. A painter, installed by the game, paints a sprite by name
// into a canvas; each name is painted once and kept. Names the painter does not know get a
// magenta placeholder, so a missing sprite shows on screen instead of failing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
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

}  // namespace platform
