/*
 * Draws the HUD, menu and shop sprites from plain shapes. PaintUiSprite finds a name in a table
 * and runs its painter, which sizes the canvas, lays its shapes from back to front and often ends
 * with a glow. Looks that differ only in colour or state share one painter, with a small lambda
 * fixing the arguments. Speaker, Note and Slash do not size the canvas: they draw on the 128 by
 * 128 one that Circled prepares. Coordinates are pixels of the painter's own canvas, with y
 * growing downwards.
 */
#include "app/art/ui_art.h"

#include <cmath>
#include <functional>
#include <map>

#include "app/art/art_kit.h"
#include "app/art/palette.h"

namespace skyswing::art {
namespace {

using platform::Hex;
using platform::Mix;

constexpr float kPi = 3.14159265f;

void Reticle(PixelCanvas& c, bool swinging) {
    c.Resize(128, 128);
    if (swinging) {
        c.StrokeCircle(64, 64, 34, 5, kMagenta);
        // The white diamond reaches 20 pixels from the centre and the magenta one over it 12,
        // which leaves a white rim.
        c.FillPolygon({{64, 44}, {84, 64}, {64, 84}, {44, 64}}, kWhite);
        c.FillPolygon({{64, 52}, {76, 64}, {64, 76}, {52, 64}}, kMagenta);
        c.Glow(16, kMagenta, 1.6f);
        return;
    }
    // Four arcs with gaps, and ticks pointing in.
    for (int k = 0; k < 4; ++k) {
        std::vector<Vec2> arc;
        for (int i = 0; i <= 12; ++i) {
            // Twelve steps of 5.5 degrees take each arc from 12 to 78 degrees of its quarter, so
            // the gaps are 24 degrees wide and centred on the axes.
            const float a = (k * 90 + 12 + i * 5.5f) * kPi / 180;
            arc.push_back({64 + 38 * std::cos(a), 64 + 38 * std::sin(a)});
        }
        c.Polyline(arc, 4, kCyan);
        // The tick sits at the middle of its arc and runs from radius 30 to 20, clear of the arc
        // at 38.
        const float a = (k * 90 + 45) * kPi / 180;
        c.Line({64 + 30 * std::cos(a), 64 + 30 * std::sin(a)}, {64 + 20 * std::cos(a), 64 + 20 * std::sin(a)}, 4, kWhite);
    }
    c.FillCircle(64, 64, 4, kWhite);
    c.Glow(14, kCyan, 1.4f);
}

// Across the rope: a white core inside a soft halo; the line's colour tints it.
void Rope(PixelCanvas& c) {
    c.Resize(8, 64);
    for (int y = 0; y < 64; ++y) {
        // The half pixel samples row centres, which keeps the two halves symmetric: rows 31 and 32
        // both give about 0.016, rows 0 and 63 about 0.98.
        const float d = std::abs((y + 0.5f) / 64 - 0.5f) * 2;  // 0 centre, 1 edge
        const float core = d < 0.22f ? 1.0f : 0.0f;
        // The halo alone would peak at 0.55, so the core wins in rows 25 to 38. Just outside, at
        // row 24, the alpha falls from 1 to about 0.31 and then fades to nothing.
        const float halo = std::pow(std::max(0.0f, 1 - d), 2.2f) * 0.55f;
        for (int x = 0; x < 8; ++x) c.Blend(x, y, {1, 1, 1, std::max(core, halo)});
    }
}

void Coin(PixelCanvas& c, bool glow) {
    c.Resize(96, 96);
    c.FillCircle(48, 48, 36, Hex(0xb8860b));
    // Set 2 pixels higher than the dark disc, the gold face leaves a rim of 1 pixel above and 5
    // below, which reads as thickness.
    c.FillCircle(48, 46, 33, Hex(0xffd700));
    c.StrokeCircle(48, 46, 25, 3, Hex(0xfff3a0));
    c.FillPolygon({{48, 28}, {56, 46}, {48, 64}, {40, 46}}, Hex(0xfff8d0));
    c.FillEllipse(38, 34, 8, 5, Color{1, 1, 1, 0.45f});
    if (glow) c.Glow(10, Hex(0xffc800, 0.8f), 1.2f);
}

// A round backing for the multiplier label, ringed in the step's colour.
void MultiplierBacking(PixelCanvas& c, Color ring, int stars) {
    c.Resize(256, 256);
    c.FillCircle(128, 128, 100, WithAlpha(kInk, 0.88f));
    c.StrokeCircle(128, 128, 96, 8, ring);
    c.StrokeCircle(128, 128, 80, 2, WithAlpha(ring, 0.6f));
    for (int i = 0; i < stars; ++i) {
        // Dots fan out evenly around the top (-90 degrees), 22 apart: three stand at -112, -90 and
        // -68. Dividing by 2.0f keeps the half step for even counts, so two stand at -101 and -79.
        // Radius 88 is midway between the rings.
        const float a = (-90 + (i - (stars - 1) / 2.0f) * 22) * kPi / 180;
        c.FillCircle(128 + 88 * std::cos(a), 128 + 88 * std::sin(a), 7, kWhite);
    }
    c.Glow(18, ring, 1.3f);
}

// A shop box's background: a dark card in a frame of its state's colour. A locked box carries a
// padlock in its corner, the selected one a bright double frame and a tick.
enum class BoxLook { Locked, Owned, Selected };

void ShopBox(PixelCanvas& c, BoxLook look) {
    c.Resize(160, 192);
    const Color frame = look == BoxLook::Locked ? WithAlpha(kMagenta, 0.75f) : look == BoxLook::Owned ? kCyan : kGreen;
    c.FillRoundedRect(8, 8, 144, 176, 22, Hex(look == BoxLook::Locked ? 0x140b2a : 0x1d1346, 0.96f));
    c.StrokeRoundedRect(8, 8, 144, 176, 22, look == BoxLook::Selected ? 7 : 4, frame);
    if (look == BoxLook::Selected) {
        c.StrokeRoundedRect(18, 18, 124, 156, 14, 2, WithAlpha(kWhite, 0.7f));
        c.FillCircle(134, 26, 15, kGreen);
        c.Polyline({{126, 26}, {132, 32}, {143, 19}}, 4, kInk);
    }
    if (look == BoxLook::Locked) {
        c.StrokeCircle(134, 22, 7, 3.5f, kWhite);
        // The body goes over the circle from y = 23 down, so only the upper part of the circle
        // shows, as the shackle.
        c.FillRoundedRect(124, 23, 20, 16, 4, kWhite);
        c.FillCircle(134, 30, 2.5f, kInk);
    }
    c.Glow(8, frame, look == BoxLook::Selected ? 1.6f : 0.9f);
}

void Ring(PixelCanvas& c) {
    c.Resize(256, 256);
    c.StrokeCircle(128, 128, 110, 14, kWhite);
    c.Glow(10, Color{1, 1, 1, 0.7f}, 1);
}

void Panel(PixelCanvas& c) {
    c.Resize(256, 256);
    c.FillRoundedRect(8, 8, 240, 240, 36, Hex(0x1b1240, 0.9f));
    c.StrokeRoundedRect(10, 10, 236, 236, 34, 4, kCyan);
    c.StrokeRoundedRect(18, 18, 220, 220, 28, 2, WithAlpha(kMagenta, 0.7f));
}

void Button(PixelCanvas& c) {
    c.Resize(320, 96);
    c.FillRoundedRect(8, 8, 304, 80, 40, Hex(0x2a1458, 0.95f));
    // The sheen is a plain gradient with square corners, so it is painted on a canvas of its own
    // and cut to the button's pill shape by the mask. It fades out at y = 48, half the button's
    // height.
    PixelCanvas sheen(320, 96);
    sheen.VerticalGradient(8, 48, Color{1, 1, 1, 0.16f}, Color{1, 1, 1, 0});
    PixelCanvas mask(320, 96);
    mask.FillRoundedRect(8, 8, 304, 80, 40, kWhite);
    DrawMasked(c, sheen, mask);
    // The frame follows the sheen so that the highlight does not lighten it.
    c.StrokeRoundedRect(8, 8, 304, 80, 40, 5, kMagenta);
    c.Glow(8, kMagenta, 1.2f);
}

void Hold(PixelCanvas& c) {
    c.Resize(192, 192);
    c.FillCircle(96, 96, 80, Hex(0x1b1240, 0.75f));
    c.StrokeCircle(96, 96, 78, 7, kMagenta);
    // A grappling hook: shank, ring and two flukes.
    c.StrokeCircle(96, 50, 11, 5, kWhite);
    // The shank starts at y = 61, the ring's centre plus its radius, and the flukes mirror each
    // other about x = 96.
    c.Line({96, 61}, {96, 136}, 8, kWhite);
    c.Polyline({{60, 108}, {66, 132}, {96, 142}, {126, 132}, {132, 108}}, 8, kWhite);
    c.FillPolygon({{52, 112}, {68, 100}, {66, 118}}, kWhite);
    c.FillPolygon({{140, 112}, {124, 100}, {126, 118}}, kWhite);
    c.Glow(12, kMagenta, 1.3f);
}

// The glyph must draw for a 128 by 128 canvas centred on (64, 64) and leave its size alone. It
// lands on top of the disc and ring, before the glow.
void Circled(PixelCanvas& c, const std::function<void(PixelCanvas&)>& glyph) {
    c.Resize(128, 128);
    c.FillCircle(64, 64, 56, Hex(0x1b1240, 0.85f));
    c.StrokeCircle(64, 64, 54, 5, kCyan);
    glyph(c);
    c.Glow(8, kCyan, 1);
}

void Speaker(PixelCanvas& c) {
    c.FillPolygon({{34, 52}, {48, 52}, {66, 36}, {66, 92}, {48, 76}, {34, 76}}, kWhite);
}

void Note(PixelCanvas& c) {
    c.FillEllipse(46, 86, 12, 9, kWhite);
    c.FillEllipse(84, 78, 12, 9, kWhite);
    c.Line({56, 86}, {56, 36}, 5, kWhite);
    c.Line({94, 78}, {94, 28}, 5, kWhite);
    c.Line({56, 38}, {94, 30}, 9, kWhite);
}

void Slash(PixelCanvas& c) { c.Line({30, 98}, {98, 30}, 9, kMagenta); }

void Logo(PixelCanvas& c) {
    c.Resize(760, 220);
    const std::string word = "SKYSWING";
    const float h = 120, spacing = 18;
    const float x = (760 - LettersWidth(word, h, spacing)) / 2, y = 40;
    // The stacked neon echo: pink and blue copies behind the white letters.
    const std::pair<Vec2, Color> layers[] = {{{8, 8}, kPurple}, {{5, 5}, kMagenta}, {{2.5f, 2.5f}, kCyan}, {{0, 0}, kWhite}};
    // Order matters: the copy shifted furthest is drawn first and the unshifted white one last, on
    // top.
    for (const auto& [shift, colour] : layers) {
        // A canvas for each copy keeps the white letters' glow from being applied to the copies
        // already drawn.
        PixelCanvas layer(760, 220);
        for (const auto& path : LetterPaths(word, x + shift.x, y + shift.y, h, spacing)) layer.Polyline(path, 14, colour);
        if (colour == kWhite) layer.Glow(18, kCyan, 1.4f);
        c.Draw(layer, 0, 0);
    }
    c.FillRect(x, y + h + 22, LettersWidth(word, h, spacing), 5, kMagenta);
    c.Glow(8, WithAlpha(kMagenta, 0.5f), 0.6f);
}

void PopupBack(PixelCanvas& c) {
    c.Resize(192, 80);
    c.FillRoundedRect(6, 6, 180, 68, 34, Hex(0x1b1240, 0.7f));
    c.StrokeRoundedRect(6, 6, 180, 68, 34, 3, WithAlpha(kGreen, 0.8f));
}

}  // namespace

bool PaintUiSprite(const std::string& name, PixelCanvas& c) {
    // Built on the first call and only read afterwards. A new sprite needs an entry here to be
    // found.
    static const std::map<std::string, std::function<void(PixelCanvas&)>> painters{
        {"reticle/regular", [](PixelCanvas& p) { Reticle(p, false); }},
        {"reticle/swinging", [](PixelCanvas& p) { Reticle(p, true); }},
        {"rope", Rope},
        {"coin", [](PixelCanvas& p) { Coin(p, true); }},
        {"popup/back", PopupBack},
        {"ui/x1", [](PixelCanvas& p) { MultiplierBacking(p, kCyan, 1); }},
        {"ui/x2", [](PixelCanvas& p) { MultiplierBacking(p, kGreen, 2); }},
        {"ui/x3", [](PixelCanvas& p) { MultiplierBacking(p, kMagenta, 3); }},
        {"ui/x4", [](PixelCanvas& p) { MultiplierBacking(p, kPurple, 4); }},
        {"ui/ring", Ring},
        {"ui/coin", [](PixelCanvas& p) { Coin(p, false); }},
        {"ui/panel", Panel},
        {"shop/box_locked", [](PixelCanvas& p) { ShopBox(p, BoxLook::Locked); }},
        {"shop/box_owned", [](PixelCanvas& p) { ShopBox(p, BoxLook::Owned); }},
        {"shop/box_selected", [](PixelCanvas& p) { ShopBox(p, BoxLook::Selected); }},
        {"ui/button", Button},
        {"ui/hold", Hold},
        {"ui/pause", [](PixelCanvas& p) {
             Circled(p, [](PixelCanvas& q) {
                 q.FillRoundedRect(42, 36, 16, 56, 4, kWhite);
                 q.FillRoundedRect(70, 36, 16, 56, 4, kWhite);
             });
         }},
        {"ui/play", [](PixelCanvas& p) {
             // The corners average x = 63.3, so the triangle looks centred although its box spans
             // 48 to 94.
             Circled(p, [](PixelCanvas& q) { q.FillPolygon({{48, 34}, {94, 64}, {48, 94}}, kWhite); });
         }},
        {"ui/music", [](PixelCanvas& p) { Circled(p, Note); }},
        {"ui/music_off", [](PixelCanvas& p) { Circled(p, [](PixelCanvas& q) { Note(q), Slash(q); }); }},
        {"ui/sfx", [](PixelCanvas& p) {
             Circled(p, [](PixelCanvas& q) {
                 Speaker(q);
                 // Two arcs about (70, 64), each spanning 0.8 radians either side of the
                 // horizontal, in the space right of the speaker's cone.
                 for (float r : {14.0f, 26.0f}) {
                     std::vector<Vec2> wave;
                     for (int i = -4; i <= 4; ++i)
                         wave.push_back({70 + r * std::cos(i * 0.2f), 64 + r * std::sin(i * 0.2f)});
                     q.Polyline(wave, 5, kWhite);
                 }
             });
         }},
        {"ui/sfx_off", [](PixelCanvas& p) { Circled(p, [](PixelCanvas& q) { Speaker(q), Slash(q); }); }},
        {"ui/logo", Logo},
    };
    auto it = painters.find(name);
    // An unknown name leaves the canvas untouched.
    if (it == painters.end()) return false;
    it->second(c);
    return true;
}

}  // namespace skyswing::art
