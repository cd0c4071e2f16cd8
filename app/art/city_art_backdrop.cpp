#include "app/art/city_art_backdrop.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "app/art/art_kit.h"
#include "app/art/palette.h"

namespace skyswing::art {
namespace {

using platform::Hex;
using platform::Mix;

// The skies are 80 x 40 units at 24 px a unit, sharp up to a window about 700 px tall and
// smooth above. `k` scales the drawing from its 16 px a unit design.
constexpr float k = 1.5f;

void Stars(PixelCanvas& c, int count, float band, int seed) {
    for (int i = 0; i < count; ++i) {
        const float x = Hash01(i, 4, seed) * static_cast<float>(c.width());
        const float y = Hash01(i, 5, seed) * Hash01(i, 9, seed) * band * k;
        const float r = (0.5f + Hash01(i, 6, seed) * 0.7f) * k;
        c.FillCircle(x, y, r, WithAlpha(Mix(kWhite, kCyan, Hash01(i, 7, seed)), 0.35f + 0.65f * Hash01(i, 8, seed)));
    }
}

// Dusk: night blue fading to a magenta haze at the horizon.
void PaintDuskSky(PixelCanvas& c) {
    c.Resize(1920, 960);
    c.VerticalGradient(0, 360 * k, kNight, kDusk);
    c.VerticalGradient(360 * k, 640 * k, kDusk, kHaze);
    Stars(c, 260, 380, 1);
}

// Midnight: deep teal with the green curtains of an aurora.
void PaintMidnightSky(PixelCanvas& c) {
    c.Resize(1920, 960);
    c.VerticalGradient(0, 380 * k, Hex(0x020914), Hex(0x06203a));
    c.VerticalGradient(380 * k, 640 * k, Hex(0x06203a), Hex(0x1c2f5e));
    Stars(c, 320, 420, 2);
    // The aurora's curtains, column by column: bright at their hem, fading upwards. Whole waves
    // across the width, so the sky tiles without a seam.
    const int W = c.width();
    for (int band = 0; band < 4; ++band) {
        const Color ink = band % 2 ? Hex(0x37f5a6) : Hex(0x2de2e6);
        const float height = (70 - band * 10.0f) * k;
        for (int x = 0; x < W; ++x) {
            const float phase = 6.2831853f * static_cast<float>(x) / static_cast<float>(W);
            const float hem = (170 + band * 34.0f + 40 * std::sin(phase * 2 + band) + 18 * std::sin(phase * 5 + band * 2)) * k;
            const float glow = 0.5f + 0.5f * std::sin(phase * 7 + band * 1.3f);
            for (float y = hem - height; y < hem; y += 1) {
                const float t = (y - (hem - height)) / height;  // 0 at the top, 1 at the hem
                c.Blend(x, static_cast<int>(y), ink, 0.16f * t * t * (0.4f + 0.6f * glow));
            }
        }
    }
}

// The synthwave sun: amber to magenta, crossed by bands of sky. 9 x 9 units.
void PaintSun(PixelCanvas& c) {
    c.Resize(288, 288);
    PixelCanvas disc(288, 288);
    disc.FillCircle(144, 144, 112, {1, 1, 1, 1});
    PixelCanvas paint(288, 288);
    paint.VerticalGradient(32, 256, Hex(0xffd36e), Hex(0xff2f92));
    for (int k = 0; k < 7; ++k) paint.FillRect(0, 156 + k * 14.0f, 288, 2 + k * 1.2f, Hex(0x3a1256));
    DrawMasked(c, paint, disc);
    c.Glow(26, WithAlpha(kMagenta, 0.6f), 1.2f);
}

void PaintMoon(PixelCanvas& c) {
    c.Resize(288, 288);
    c.FillCircle(144, 144, 70, Hex(0xe8f4ff));
    for (int i = 0; i < 9; ++i)
        c.FillCircle(110 + Hash01(i, 1) * 70, 110 + Hash01(i, 2) * 70, 5 + Hash01(i, 3) * 9, Hex(0xb9cde8, 0.8f));
    c.StrokeCircle(144, 144, 96, 2, Hex(0x9ff7fa, 0.35f));
    c.Glow(30, WithAlpha(kCyan, 0.45f), 1.1f);
}

// A row of buildings standing on the canvas's bottom edge, tileable side by side.
struct RowStyle {
    Color body, rim;
    float minWidth, maxWidth;   // pixels
    float minHeight, maxHeight; // fractions of the canvas height
    float litWindows;           // share of windows lit
    float window;               // window size in pixels
    bool signs;                 // neon signs on some faces
};

void PaintRow(PixelCanvas& c, int w, int h, const RowStyle& s, int seed) {
    c.Resize(w, h);
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    float x = 0;
    for (int k = 0; x < W; ++k) {
        const float bw = std::min(s.minWidth + Hash01(k, seed, 1) * (s.maxWidth - s.minWidth), W - x);
        const float bh = H * (s.minHeight + Hash01(k, seed, 2) * (s.maxHeight - s.minHeight));
        const float top = H - bh;
        const float roof = Hash01(k, seed, 3);
        c.FillRect(x, top, bw - 2, bh, s.body);
        if (roof < 0.25f) {  // a stepped crown
            c.FillRect(x + bw * 0.2f, top - bh * 0.08f, bw * 0.6f - 2, bh * 0.08f + 1, s.body);
            c.FillRect(x + bw * 0.2f, top - bh * 0.08f, bw * 0.6f - 2, 2, s.rim);
        } else if (roof < 0.45f) {  // a spire with a warning light
            c.FillPolygon({{x + bw * 0.42f, top}, {x + bw * 0.5f, top - bh * 0.3f}, {x + bw * 0.58f, top}}, s.rim);
            c.FillCircle(x + bw * 0.5f, top - bh * 0.3f, 2.5f, kRed);
        } else if (roof < 0.6f) {  // a water tower
            c.FillRect(x + bw * 0.3f, top - 14, 3, 14, s.rim);
            c.FillRect(x + bw * 0.55f, top - 14, 3, 14, s.rim);
            c.FillRoundedRect(x + bw * 0.25f, top - 30, bw * 0.4f, 18, 4, s.body);
        }
        c.FillRect(x, top, bw - 2, 2, s.rim);
        const float step = s.window * 2;
        for (float wy = top + s.window; wy < H - s.window; wy += step)
            for (float wx = x + s.window * 0.8f; wx < x + bw - s.window * 1.6f; wx += step * 0.8f)
                if (Hash01(static_cast<int>(wx), static_cast<int>(wy), seed) < s.litWindows)
                    c.FillRect(wx, wy, s.window, s.window * 1.2f,
                               WithAlpha(kWindowColours[(k + static_cast<int>(wy)) % 5], 0.4f));
        if (s.signs && Hash01(k, seed, 9) < 0.35f && bw > 60) {
            const Color neon = Hash01(k, seed, 10) < 0.5f ? kMagenta : kCyan;
            c.StrokeRoundedRect(x + 10, top + 16, bw - 24, 14, 6, 2.5f, neon);
        }
        x += bw;
    }
}

// Far skylines, 64 x 12 units at 32 px a unit: the towers of the centre, or the harbour's
// cranes and stacked containers.
void PaintTowers(PixelCanvas& c) {
    PaintRow(c, 2048, 384, {Hex(0x2a1450), Hex(0x5a2c8a), 40, 120, 0.35f, 0.95f, 0.12f, 5, false}, 11);
}

void PaintHarbour(PixelCanvas& c) {
    c.Resize(2048, 384);
    const Color body = Hex(0x0f2a44), rim = Hex(0x2f6f8f);
    for (int k = 0; k < 16; ++k) {  // container stacks along the quay
        const float x = k * 128.0f + Hash01(k, 1) * 30;
        for (int row = 0; row < 2 + static_cast<int>(Hash01(k, 2) * 3); ++row) {
            const Color box = Mix(body, kWindowColours[(k + row) % 5], 0.25f);
            c.FillRect(x, 384 - 30.0f * (row + 1), 90, 28, box);
        }
    }
    for (int k = 0; k < 5; ++k) {  // cranes
        const float x = 120 + k * 400.0f + Hash01(k, 3) * 80, h = 250 + Hash01(k, 4) * 90;
        c.FillRect(x, 384 - h, 10, h, body);
        c.Line({x - 120, 384 - h + 16}, {x + 190, 384 - h + 16}, 7, body);
        c.Line({x + 5, 384 - h - 30}, {x - 110, 384 - h + 14}, 2, rim);
        c.Line({x + 5, 384 - h - 30}, {x + 180, 384 - h + 14}, 2, rim);
        c.Line({x + 120, 384 - h + 20}, {x + 120, 384 - h + 120}, 1.5f, rim);
        c.FillCircle(x + 5, 384 - h - 30, 3, kRed);
        c.FillCircle(x + 5, 384 - h - 30, 7, WithAlpha(kRed, 0.3f));
    }
    for (int k = 0; k < 4; ++k) {  // chimneys
        const float x = 300 + k * 520.0f, h = 180 + Hash01(k, 6) * 80;
        c.FillRect(x, 384 - h, 26, h, Hex(0x0c2238));
        for (int band = 0; band < 3; ++band) c.FillRect(x, 384 - h + 12 + band * 26.0f, 26, 6, Hex(0xff6a3d, 0.7f));
    }
}

// The building rows the selector draws from, nearer rows darker and taller with more lights.
void PaintBuildings(PixelCanvas& c, std::string_view row, int variant) {
    if (row == "far")
        PaintRow(c, 1536, 320, {Hex(0x2a1a4f), Hex(0x5b3a8a), 50, 130, 0.35f, 0.9f, 0.1f, 6, false}, 20 + variant);
    else if (row == "middle")
        PaintRow(c, 1280, 288, {Hex(0x1a0e34), Hex(0x6e3aa0), 70, 160, 0.35f, 0.85f, 0.12f, 7, true}, 40 + variant);
    else
        PaintRow(c, 1024, 256, {Hex(0x0c0619), Hex(0x8a3aa8), 90, 200, 0.3f, 0.8f, 0.1f, 8, true}, 60 + variant);
}

// An advertising blimp, 8 x 3 units, with a lit banner.
void PaintBlimp(PixelCanvas& c) {
    c.Resize(256, 96);
    c.FillPolygon({{20, 48}, {4, 20}, {24, 24}, {40, 40}}, Hex(0x3a2a6a));
    c.FillPolygon({{20, 48}, {4, 76}, {24, 72}, {40, 56}}, Hex(0x3a2a6a));
    c.FillEllipse(132, 46, 112, 34, Hex(0x4a3c7a));
    c.FillEllipse(132, 36, 100, 18, Hex(0x6d5aa8, 0.6f));
    c.FillRoundedRect(110, 76, 44, 14, 5, Hex(0x241a44));
    c.FillRoundedRect(70, 32, 124, 26, 6, Hex(0x120a26));
    for (const auto& path : LetterPaths("SKY", 96, 36, 18, 8)) c.Polyline(path, 3.5f, kMagenta);
    c.Glow(6, WithAlpha(kMagenta, 0.4f), 0.8f);
}

// A splat of white paint (the mark's colour tints it) with two drips.
void PaintSprayMark(PixelCanvas& c) {
    c.Resize(48, 48);
    c.FillCircle(24, 20, 12, {1, 1, 1, 0.9f});
    for (int i = 0; i < 7; ++i) {
        const float a = static_cast<float>(i) * 0.9f;
        c.FillCircle(24 + 15 * std::cos(a), 20 + 13 * std::sin(a), 2.5f + Hash01(i, 1) * 2.5f, {1, 1, 1, 0.8f});
    }
    c.Line({20, 28}, {20, 44}, 3, {1, 1, 1, 0.8f});
    c.Line({29, 28}, {29, 38}, 2.5f, {1, 1, 1, 0.8f});
}

}  // namespace

bool PaintBackdropSprite(const std::string& name, PixelCanvas& c) {
    if (name == "bg/sky/0") PaintDuskSky(c);
    else if (name == "bg/sky/1") PaintMidnightSky(c);
    else if (name == "bg/sun/0") PaintSun(c);
    else if (name == "bg/sun/1") PaintMoon(c);
    else if (name == "bg/skyline/0") PaintTowers(c);
    else if (name == "bg/skyline/1") PaintHarbour(c);
    else if (name == "bg/blimp") PaintBlimp(c);
    else if (name == "spray/mark") PaintSprayMark(c);
    else {
        // "bg/far/2", "bg/middle/0", "bg/close/3": a building row and its variant.
        for (std::string_view row : {"far", "middle", "close"}) {
            const std::string prefix = "bg/" + std::string(row) + "/";
            if (name.size() == prefix.size() + 1 && name.starts_with(prefix) && name.back() >= '0' && name.back() <= '9') {
                PaintBuildings(c, row, name.back() - '0');
                return true;
            }
        }
        return false;
    }
    return true;
}

}  // namespace skyswing::art
