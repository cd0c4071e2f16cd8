#pragma once
// Filled world geometry: a box centred on its object or a convex polygon in the object's frame,
// drawn in the look that the art gives its style (the game uses collider tags as styles).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/camera_projection.h"
#include "platform/scene/component.h"

namespace platform {

class ShapeRenderer : public Component {
public:
    Vec2 size{1, 1};           // the box, when `points` has fewer than 3 points
    std::vector<Vec2> points;  // convex polygon, object-local
    std::string style;
    Color tint{};
    int sortingOrder = 0;

    // The outline in the object's frame, counter-clockwise, into `out` (whose room is kept).
    void LocalOutline(std::vector<Vec2>& out) const;
};

// How a style looks. Sizes are world units.
struct ShapeStyle {
    bool visible = true;
    std::string fillSprite;  // empty: flat `fill` colour
    Vec2 tileSize{};         // world size of one repeat of the fill sprite; 0: stretched once over the shape
    Color fill{};
    float topEdgeWidth = 0;  // a band along the top of the shape (lit roof edges)
    Color topEdge{};
    float outlineWidth = 0;  // inside the outline
    Color outline{};
    float glowWidth = 0;     // an additive halo outside the outline
    Color glow{};
    std::string centerSprite;  // drawn at the shape's centre (a hook point), `centerSize` big
    Vec2 centerSize{};
};

class ShapeStyles {
public:
    using Resolver = std::function<bool(const std::string& style, ShapeStyle& out)>;
    static void SetResolver(Resolver resolver);
    // A look that overrides some styles (for example high contrast): while a theme is set, a
    // style is first asked for as "<style>.<theme>", and styles without that look keep theirs.
    static void SetTheme(const std::string& theme);
    // Unknown styles draw as a flat magenta shape.
    [[nodiscard]] static const ShapeStyle& Get(const std::string& style);
};

// One textured triangle fan corner.
struct ShapeVertex {
    Vec2 position;  // world
    Vec2 uv;
};

// Clips a convex polygon to an axis-aligned rectangle, into `out` (emptied when less than a
// triangle is left). Neither allocates once the lists have grown to the shapes drawn.
void ClipConvex(const std::vector<Vec2>& polygon, const WorldRect& rect, std::vector<Vec2>& out);
// Covers a convex world polygon with fill tiles `tile` units big, anchored at `origin`, each
// piece clipped to the polygon and to `visible`, as triangle lists with UVs within [0, 1].
void TileConvex(const std::vector<Vec2>& polygon, Vec2 origin, Vec2 tile, const WorldRect& visible,
                std::vector<ShapeVertex>& triangles);

}  // namespace platform
