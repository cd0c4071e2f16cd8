/*
 * Turns shapes into clipped, textured triangles and looks up how a style is drawn. LocalOutline
 * gives an outline in the object's frame. TileConvex takes a world polygon, clips it with
 * ClipConvex to the visible rectangle and then to each tile, and appends the pieces as triangles.
 * Separately, ShapeStyles answers Get from one shared cache, which is emptied when the resolver is
 * set or the theme changes.
 */
#include "platform/render/shape_renderer.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace platform {

void ShapeRenderer::LocalOutline(std::vector<Vec2>& out) const {
    if (points.size() >= 3) {
        out.assign(points.begin(), points.end());
        float area = 0;
        // The sum is twice the signed area; below zero the points run clockwise with y up, so they
        // are reversed.
        for (std::size_t i = 0, j = out.size() - 1; i < out.size(); j = i++)
            area += out[j].x * out[i].y - out[i].x * out[j].y;
        if (area < 0) std::reverse(out.begin(), out.end());
        return;
    }
    const float hx = size.x / 2, hy = size.y / 2;
    out.assign({{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}});
}

namespace {

struct StyleRegistry {
    ShapeStyles::Resolver resolver;
    std::string theme;
    std::map<std::string, ShapeStyle, std::less<>> cache;  // by style, in the current theme
};

StyleRegistry& Styles() {
    static StyleRegistry r;
    return r;
}

// Keeps the part of the polygon on the side where keep(p) holds; `cut` finds the crossing.
template <typename Keep, typename Cut>
void ClipBy(const std::vector<Vec2>& in, std::vector<Vec2>& out, Keep keep, Cut cut) {
    out.clear();
    if (in.empty()) return;
    // Starting from the last corner includes the closing edge.
    Vec2 prev = in.back();
    bool prevIn = keep(prev);
    for (Vec2 cur : in) {
        const bool curIn = keep(cur);
        // The crossing goes in before the corner to keep the outline's order. The two ends lie on
        // different sides here, so the division in `cut` is not by zero.
        if (curIn != prevIn) out.push_back(cut(prev, cur));
        if (curIn) out.push_back(cur);
        prev = cur;
        prevIn = curIn;
    }
}

Vec2 AtX(Vec2 a, Vec2 b, float x) { return {x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)}; }
Vec2 AtY(Vec2 a, Vec2 b, float y) { return {a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y}; }

}  // namespace

void ShapeStyles::SetResolver(Resolver resolver) {
    Styles().resolver = std::move(resolver);
    // Clearing the cache ends the references that Get has handed out, so they must not be kept
    // across this call or a change of theme.
    Styles().cache.clear();
}

void ShapeStyles::SetTheme(const std::string& theme) {
    if (Styles().theme == theme) return;
    Styles().theme = theme;
    Styles().cache.clear();
}

const ShapeStyle& ShapeStyles::Get(const std::string& style) {
    StyleRegistry& r = Styles();
    auto it = r.cache.find(style);
    if (it != r.cache.end()) return it->second;
    ShapeStyle s;
    const bool themed = !r.theme.empty() && r.resolver && r.resolver(style + "." + r.theme, s);
    if (!themed && (!r.resolver || !r.resolver(style, s))) {
        // Drops anything a resolver wrote before failing. The magenta look is cached too, so the
        // style is not asked for again until the cache is cleared.
        s = ShapeStyle{};
        s.fill = {1, 0, 1, 1};
    }
    return r.cache.emplace(style, std::move(s)).first->second;
}

void ClipConvex(const std::vector<Vec2>& p, const WorldRect& r, std::vector<Vec2>& out) {
    // The steps between the four edges, kept from call to call (frames are drawn on one thread).
    thread_local std::vector<Vec2> a, b;
    ClipBy(p, a, [&](Vec2 v) { return v.x >= r.minX; }, [&](Vec2 u, Vec2 v) { return AtX(u, v, r.minX); });
    ClipBy(a, b, [&](Vec2 v) { return v.x <= r.maxX; }, [&](Vec2 u, Vec2 v) { return AtX(u, v, r.maxX); });
    // The list `a` can be reused as the target, since its contents were already clipped into `b`.
    ClipBy(b, a, [&](Vec2 v) { return v.y >= r.minY; }, [&](Vec2 u, Vec2 v) { return AtY(u, v, r.minY); });
    ClipBy(a, out, [&](Vec2 v) { return v.y <= r.maxY; }, [&](Vec2 u, Vec2 v) { return AtY(u, v, r.maxY); });
    if (out.size() < 3) out.clear();
}

void TileConvex(const std::vector<Vec2>& polygon, Vec2 origin, Vec2 tile, const WorldRect& visible,
                std::vector<ShapeVertex>& triangles) {
    thread_local std::vector<Vec2> shown, piece;
    ClipConvex(polygon, visible, shown);
    if (shown.empty() || tile.x <= 0 || tile.y <= 0) return;
    WorldRect box{shown[0].x, shown[0].y, shown[0].x, shown[0].y};
    for (Vec2 v : shown) {
        box.minX = std::min(box.minX, v.x), box.maxX = std::max(box.maxX, v.x);
        box.minY = std::min(box.minY, v.y), box.maxY = std::max(box.maxY, v.y);
    }
    // Floor, unlike a cast, also rounds down left of the origin: with tiles of 2 from 0, a box
    // from -1 to 3 covers cells -1, 0 and 1.
    const int i0 = static_cast<int>(std::floor((box.minX - origin.x) / tile.x));
    const int i1 = static_cast<int>(std::ceil((box.maxX - origin.x) / tile.x));
    const int j0 = static_cast<int>(std::floor((box.minY - origin.y) / tile.y));
    const int j1 = static_cast<int>(std::ceil((box.maxY - origin.y) / tile.y));
    for (int j = j0; j < j1; ++j)
        for (int i = i0; i < i1; ++i) {
            const WorldRect cell{origin.x + i * tile.x, origin.y + j * tile.y, origin.x + (i + 1) * tile.x,
                                 origin.y + (j + 1) * tile.y};
            ClipConvex(shown, cell, piece);
            // Texture v runs down the image while world y runs up.
            auto vertex = [&](Vec2 p) {
                return ShapeVertex{p, {(p.x - cell.minX) / tile.x, 1 - (p.y - cell.minY) / tile.y}};
            };
            // A fan from the first corner works because the piece is convex: 5 corners give 3
            // triangles, an empty piece none.
            for (std::size_t k = 1; k + 1 < piece.size(); ++k) {
                triangles.push_back(vertex(piece[0]));
                triangles.push_back(vertex(piece[k]));
                triangles.push_back(vertex(piece[k + 1]));
            }
        }
}

}  // namespace platform
