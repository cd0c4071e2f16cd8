#pragma once
// The registry of art drawn in code. A painter, installed by the game, paints a sprite by name
// into a canvas; each name is painted once and kept. Names the painter does not know get a
// magenta placeholder, so a missing sprite shows on screen instead of failing.
// The game's backdrop painter lays out the sky and skyline for the camera's view.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/pixel_canvas.h"

namespace platform {

struct BackdropView {
    Vec3 camera{};
    float fieldOfView = 60;
    float screenW = 0, screenH = 0;
    float pixelsPerUnit = 1;  // at the world plane z = 0
    double time = 0;          // real seconds, for slow ambient motion
};

enum class BackdropBlend { Blend, Add, Opaque };

// One textured rectangle of the backdrop, in screen pixels; (u0, v0)-(u1, v1) within [0, 1].
// Opaque quads replace what is below them, which costs the software renderer least.
struct BackdropQuad {
    std::string sprite;
    float x = 0, y = 0, w = 0, h = 0;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    Color tint{};
    BackdropBlend blend = BackdropBlend::Blend;
};

class SpriteArt {
public:
    using Painter = std::function<bool(const std::string& name, PixelCanvas& out)>;
    using BackdropPainter = std::function<void(const BackdropView& view, std::vector<BackdropQuad>& out)>;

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

    static void SetBackdrop(BackdropPainter painter);
    // Appends the backdrop quads for this view (none without a backdrop painter).
    static void Backdrop(const BackdropView& view, std::vector<BackdropQuad>& out);
};

}  // namespace platform
