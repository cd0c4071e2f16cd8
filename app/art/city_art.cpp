/*
 * Paints the city's surface tiles and supplies the shape styles that refer to them by sprite name.
 * Its two public functions meet only in those names: CityShapeStyle puts "tile/wall" into a style,
 * and PaintCitySprite draws the canvas for that name. Every fill tile is drawn at 32 px a world
 * unit, so a canvas size and the tile size in its style must change together. The painters keep no
 * state; their variety comes from Hash01 on loop indices and fixed numbers.
 */
#include "app/art/city_art.h"

#include <algorithm>
#include <cmath>

#include "app/art/art_kit.h"
#include "app/art/palette.h"

namespace skyswing::art {
namespace {

using platform::Hex;
using platform::ShapeStyle;

// A building face 8 x 8 units (32 px a unit): four storeys of four windows, some lit.
void PaintWall(PixelCanvas& c) {
    c.Resize(256, 256, Hex(0x1a1238));
    c.VerticalGradient(0, 256, Hex(0x221749), Hex(0x150f30));
    for (int x = 0; x < 256; x += 64) c.FillRect(static_cast<float>(x), 0, 3, 256, Hex(0x2c2160));
    for (int j = 0; j < 4; ++j) {
        c.FillRect(0, static_cast<float>(j * 64 + 58), 256, 4, Hex(0x120c28));
        for (int i = 0; i < 4; ++i) {
            // Each window keeps inside its 64 px cell: the pane spans 14 to 50 across and 16 to 46
            // down, its halo 10 to 54 and 12 to 50. So no window is cut at the tile's edge, and
            // the ledge at 58 stays clear.
            const float x = static_cast<float>(i * 64 + 14), y = static_cast<float>(j * 64 + 16);
            const float roll = Hash01(i, j, 11);
            if (roll < 0.45f) {
                // The modulo keeps the index within 0 to 4 even for a hash of exactly 1, where 1 *
                // 5 would point past the fifth colour.
                const Color lit = kWindowColours[static_cast<int>(Hash01(i, j, 3) * 5) % 5];
                c.FillRect(x - 4, y - 4, 44, 38, WithAlpha(lit, 0.18f));
                c.FillRect(x, y, 36, 30, lit);
                c.FillRect(x, y + 20, 36, 10, WithAlpha(Scaled(lit, 0.75f), 1));
                c.FillRect(x + 17, y, 2, 30, Hex(0x1a1238, 0.7f));
            } else {
                c.FillRect(x, y, 36, 30, Hex(0x0d0a1f));
                c.FillRect(x + 2, y + 2, 10, 26, Hex(0x2a2150, 0.6f));
            }
        }
    }
}

// A rooftop slab 4 x 1 units: concrete with seams; the lit edge is drawn by the style.
void PaintFloor(PixelCanvas& c) {
    c.Resize(128, 32);
    c.VerticalGradient(0, 32, Hex(0x4a3c7a), Hex(0x221a44));
    c.FillRect(0, 0, 128, 5, Hex(0x6d5aa8));
    c.FillRect(0, 26, 128, 6, Hex(0x1a1333));
    for (int x = 0; x < 128; x += 32) c.FillRect(static_cast<float>(x), 5, 2, 21, Hex(0x1a1333, 0.8f));
    for (int i = 0; i < 4; ++i) c.FillCircle(16 + i * 32.0f, 16, 2, Hex(0x8f7fd0, 0.6f));
}

// The deadly street 4 x 2 units: dark asphalt crossed by live magenta arcs.
void PaintGround(PixelCanvas& c) {
    c.Resize(128, 64);
    c.VerticalGradient(0, 64, Hex(0x3a0a2a), Hex(0x12040e));
    c.FillRect(0, 0, 128, 4, Hex(0xff3c7a));
    std::vector<Vec2> bolt;
    // Even points swing below the line y = 16 and odd ones above it. Points 0 and 16 are both
    // even, so levelling the last with the first keeps the zigzag's rhythm across the seam.
    for (int i = 0; i <= 16; ++i) bolt.push_back({i * 8.0f, 16 + (i % 2 ? -7.0f : 7.0f) * (0.6f + Hash01(i, 2))});
    bolt.back().y = bolt.front().y;  // tiles meet without a step
    NeonPath(c, bolt, 2.5f, kMagenta);
    for (int i = 0; i < 4; ++i) c.FillRect(i * 32.0f + 6, 44, 18, 4, Hex(0xffcc00, 0.55f));
}

// An awning 2 x 2 units: warning stripes.
void PaintRoof(PixelCanvas& c) {
    c.Resize(64, 64, Hex(0x1c0f2e));
    // A stripe leans 64 px to the right on its way up, so the loop starts one tile early: the
    // stripe at -64 reaches the top edge at 0 to 16. Without it the upper left corner would stay
    // bare. The 32 px period divides the 64 px width, so the pattern repeats.
    for (int x = -64; x < 128; x += 32)
        c.FillPolygon({{static_cast<float>(x), 64}, {x + 16.0f, 64}, {x + 80.0f, 0}, {x + 64.0f, 0}}, Hex(0xff3cac));
    c.FillRect(0, 0, 64, 64, Color{0, 0, 0, 0.15f});
}

// A glass pane 4 x 4 units: faint cyan with reflections.
void PaintGlass(PixelCanvas& c) {
    c.Resize(128, 128, Hex(0x2de2e6, 0.16f));
    c.FillPolygon({{20, 128}, {44, 128}, {108, 0}, {84, 0}}, Color{0.8f, 1, 1, 0.18f});
    c.FillPolygon({{56, 128}, {64, 128}, {128, 0}, {120, 0}}, Color{0.8f, 1, 1, 0.14f});
    c.FillRect(0, 0, 128, 2, Hex(0xbdfcff, 0.5f));
    c.FillRect(0, 0, 2, 128, Hex(0xbdfcff, 0.5f));
}

// A graffiti zone 8 x 8 units: loose tags and drips.
void PaintPassThrough(PixelCanvas& c) {
    c.Resize(256, 256);
    const Color inks[] = {kGreen, kMagenta, kCyan, kPurple};
    for (int k = 0; k < 7; ++k) {
        std::vector<Vec2> scribble;
        const float x0 = Hash01(k, 1) * 200, y0 = Hash01(k, 2) * 200;
        for (int i = 0; i < 7; ++i)
            scribble.push_back({x0 + i * 10.0f, y0 + 20 * std::sin(i * 1.7f + k) + Hash01(k, i) * 12});
        c.Polyline(scribble, 5, WithAlpha(inks[k % 4], 0.5f));
        c.Line(scribble.back(), scribble.back() + Vec2{0, 18 + Hash01(k, 9) * 20}, 3, WithAlpha(inks[k % 4], 0.4f));
    }
    for (const auto& path : LetterPaths("SKY", 40, 150, 60, 12)) c.Polyline(path, 7, WithAlpha(kGreen, 0.45f));
}

// A steel girder 4 x 1 units with a truss.
void PaintAnchorBeam(PixelCanvas& c) {
    c.Resize(128, 32);
    c.VerticalGradient(0, 32, Hex(0x8e9ab8), Hex(0x4a5370));
    c.FillRect(0, 0, 128, 4, Hex(0xd7e0f5));
    c.FillRect(0, 28, 128, 4, Hex(0x2c3248));
    for (int x = 0; x < 128; x += 32) {
        // The two struts form a V from (x, 6) through (x + 16, 26) to (x + 32, 6), where the next
        // V begins; the last one ends at 128, which is the next tile's 0.
        c.Line({static_cast<float>(x), 6}, {x + 16.0f, 26}, 3, Hex(0x3a4260));
        c.Line({x + 16.0f, 26}, {x + 32.0f, 6}, 3, Hex(0x3a4260));
        c.FillCircle(x + 4.0f, 16, 2, Hex(0xe8eefc));
    }
}

void PaintHook(PixelCanvas& c) {
    c.Resize(64, 64);
    c.FillCircle(32, 32, 12, Hex(0x2de2e6));
    c.FillCircle(32, 32, 6, Hex(0xffffff));
    c.StrokeCircle(32, 32, 18, 2.5f, Hex(0xff3cac, 0.9f));
    c.Glow(14, kCyan, 1.5f);
}

// Starts from a default ShapeStyle, so whatever a branch of CityShapeStyle does not set afterwards
// keeps its default and nothing of the caller's old style survives the assignment.
ShapeStyle Tiled(const char* sprite, platform::Vec2 tile) {
    ShapeStyle s;
    s.fillSprite = sprite;
    s.tileSize = tile;
    return s;
}

}  // namespace

// Names must match exactly. An unknown one returns false with `s` untouched, so a caller can try
// another source with the same object.
bool CityShapeStyle(const std::string& style, ShapeStyle& s) {
    if (style == "Floor") {
        s = Tiled("tile/floor", {4, 1});
        s.topEdgeWidth = 0.18f;
        s.topEdge = kCyan;
        s.glowWidth = 0.6f;
        s.glow = WithAlpha(kCyan, 0.35f);
    } else if (style == "Wall") {
        s = Tiled("tile/wall", {8, 8});
        s.outlineWidth = 0.12f;
        s.outline = Hex(0x5b3aa0);
    } else if (style == "Ground") {
        s = Tiled("tile/ground", {4, 2});
        s.glowWidth = 1.6f;
        s.glow = WithAlpha(kRed, 0.55f);
    } else if (style == "Roof") {
        s = Tiled("tile/roof", {2, 2});
        s.outlineWidth = 0.12f;
        s.outline = Hex(0xffd1ec);
        s.glowWidth = 0.5f;
        s.glow = WithAlpha(kMagenta, 0.35f);
    } else if (style == "Glass") {
        s = Tiled("tile/glass", {4, 4});
        s.outlineWidth = 0.1f;
        s.outline = Hex(0x9ff7fa, 0.9f);
        s.glowWidth = 0.4f;
        s.glow = WithAlpha(kCyan, 0.25f);
    } else if (style == "PassThrough") {
        s = Tiled("tile/passthrough", {8, 8});
    } else if (style == "SectionSpawner") {
        // Only the visibility changes here; the other fields stay as the caller passed them.
        s.visible = false;
    } else if (style == "Anchor") {
        s = Tiled("tile/anchor", {4, 1});
        s.centerSprite = "tile/hook";
        s.centerSize = {1.4f, 1.4f};
    } else {
        return false;
    }
    return true;
}

// Each painter resizes the canvas before drawing, so the caller need not size it. A refused name
// leaves the canvas as it was.
bool PaintCitySprite(const std::string& name, PixelCanvas& c) {
    if (name == "tile/wall") PaintWall(c);
    else if (name == "tile/floor") PaintFloor(c);
    else if (name == "tile/ground") PaintGround(c);
    else if (name == "tile/roof") PaintRoof(c);
    else if (name == "tile/glass") PaintGlass(c);
    else if (name == "tile/passthrough") PaintPassThrough(c);
    else if (name == "tile/anchor") PaintAnchorBeam(c);
    else if (name == "tile/hook") PaintHook(c);
    else return false;
    return true;
}

}  // namespace skyswing::art
