/*
 * Turns text into point paths and draws paths and masked paint onto pixel canvases. Letters come
 * from a table of strokes, scaled and laid out left to right, and a path can then be drawn as a
 * glowing tube. The drawing functions blend onto what the target canvas already holds. The glyph
 * table is the only shared state and is not changed once built.
 */
#include "app/art/art_kit.h"

#include <map>

namespace skyswing::art {

// Each coordinate has its own multiplier, so (1, 2) and (2, 1) hash differently. Unsigned
// arithmetic wraps, so negative coordinates work too.
float Hash01(int a, int b, int c) {
    std::uint32_t h = static_cast<std::uint32_t>(a) * 0x8da6b343u ^ static_cast<std::uint32_t>(b) * 0xd8163841u ^
                      static_cast<std::uint32_t>(c) * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // Keeps 24 bits, which a float holds exactly: the largest result is 16777215/16777216, never
    // rounded up to 1.
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x1000000);
}

void DrawMasked(PixelCanvas& out, const PixelCanvas& paint, const PixelCanvas& mask) {
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            const float m = mask.At(x, y).a / 255.0f;
            if (m <= 0) continue;
            out.Blend(x, y, platform::FromRgba8(paint.At(x, y)), m);
        }
}

void NeonPath(PixelCanvas& out, const std::vector<Vec2>& path, float width, Color color) {
    // Drawn on its own canvas so that the halo grows from this tube alone, not from what `out`
    // already shows.
    PixelCanvas tube(out.width(), out.height());
    tube.Polyline(path, width, color);
    tube.Polyline(path, width * 0.4f, platform::Mix(color, Color{1, 1, 1, 1}, 0.7f));
    tube.Glow(width * 2.5f, color, 1.4f);
    out.Draw(tube, 0, 0);
}

namespace {

using Glyph = std::vector<std::vector<Vec2>>;

// A glyph is a list of strokes, each a separate line of points running from 0 to 1.
const std::map<char, Glyph>& Glyphs() {
    static const std::map<char, Glyph> g{
        {'S', {{{0.9f, 0.16f}, {0.72f, 0.02f}, {0.3f, 0.02f}, {0.1f, 0.16f}, {0.1f, 0.36f}, {0.3f, 0.48f},
                {0.7f, 0.52f}, {0.9f, 0.64f}, {0.9f, 0.84f}, {0.7f, 0.98f}, {0.28f, 0.98f}, {0.08f, 0.84f}}}},
        {'K', {{{0.14f, 0}, {0.14f, 1}}, {{0.86f, 0}, {0.16f, 0.6f}}, {{0.38f, 0.42f}, {0.88f, 1}}}},
        {'Y', {{{0.08f, 0}, {0.5f, 0.5f}, {0.92f, 0}}, {{0.5f, 0.5f}, {0.5f, 1}}}},
        {'W', {{{0.02f, 0}, {0.26f, 1}, {0.5f, 0.36f}, {0.74f, 1}, {0.98f, 0}}}},
        {'I', {{{0.5f, 0}, {0.5f, 1}}}},
        {'N', {{{0.14f, 1}, {0.14f, 0}, {0.86f, 1}, {0.86f, 0}}}},
        {'G', {{{0.9f, 0.16f}, {0.72f, 0.02f}, {0.3f, 0.02f}, {0.1f, 0.22f}, {0.1f, 0.78f}, {0.3f, 0.98f},
                {0.7f, 0.98f}, {0.9f, 0.8f}, {0.9f, 0.56f}, {0.56f, 0.56f}}}},
        {'X', {{{0.1f, 0}, {0.9f, 1}}, {{0.9f, 0}, {0.1f, 1}}}},
        {'1', {{{0.3f, 0.2f}, {0.55f, 0}, {0.55f, 1}}}},
        {'2', {{{0.12f, 0.2f}, {0.3f, 0.02f}, {0.7f, 0.02f}, {0.88f, 0.2f}, {0.88f, 0.4f}, {0.12f, 1}, {0.9f, 1}}}},
        {'3', {{{0.12f, 0.1f}, {0.3f, 0.02f}, {0.7f, 0.02f}, {0.88f, 0.2f}, {0.85f, 0.4f}, {0.5f, 0.5f},
                {0.88f, 0.62f}, {0.88f, 0.84f}, {0.7f, 0.98f}, {0.3f, 0.98f}, {0.1f, 0.88f}}}},
        {'4', {{{0.7f, 1}, {0.7f, 0}, {0.1f, 0.7f}, {0.92f, 0.7f}}}},
    };
    return g;
}

constexpr float kGlyphWidth = 0.62f;  // of the height

}  // namespace

float LettersWidth(const std::string& text, float h, float spacing) {
    // Without this, size() - 1 would wrap round to a huge unsigned number.
    if (text.empty()) return 0;
    // Three letters at h = 100 and spacing 10 take 3 * 62 + 2 * 10 = 206.
    return static_cast<float>(text.size()) * kGlyphWidth * h + static_cast<float>(text.size() - 1) * spacing;
}

std::vector<std::vector<Vec2>> LetterPaths(const std::string& text, float x, float y, float h, float spacing) {
    std::vector<std::vector<Vec2>> out;
    for (char ch : text) {
        if (auto it = Glyphs().find(ch); it != Glyphs().end())
            for (const auto& stroke : it->second) {
                std::vector<Vec2> path;
                for (Vec2 p : stroke) path.push_back({x + p.x * kGlyphWidth * h, y + p.y * h});
                out.push_back(std::move(path));
            }
        // Outside the `if`, so an unknown character leaves a gap and the layout agrees with
        // LettersWidth.
        x += kGlyphWidth * h + spacing;
    }
    return out;
}

}  // namespace skyswing::art
