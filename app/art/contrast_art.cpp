/*
 * Draws the black and yellow reticle, anchor beam and hook, and gives the anchor style that uses
 * the last two. ContrastShapeStyle names the sprites and PaintContrastSprite paints them, so the
 * "_hc" names must agree in both.
 */
#include "app/art/contrast_art.h"

#include <cmath>

namespace skyswing::art {
namespace {

using platform::Color;
using platform::Hex;
using platform::PixelCanvas;
using platform::Vec2;

const Color kYellow = Hex(0xffe600);
const Color kBlack = Hex(0x000000);
const Color kWhite = Hex(0xffffff);
constexpr float kPi = 3.14159265f;

void Reticle(PixelCanvas& c, bool swinging) {
    c.Resize(128, 128);
    // A black ring under a yellow one: it reads on light and dark alike.
    c.StrokeCircle(64, 64, 40, 12, kBlack);
    // Half the black ring's width, which leaves a dark rim on both sides. Swinging swaps the
    // colours of ring and centre dot.
    c.StrokeCircle(64, 64, 40, 6, swinging ? kWhite : kYellow);
    for (int k = 0; k < 4; ++k) {
        // The ticks lie on the diagonals: k = 0 gives 45 degrees, running from about (88, 88) in
        // to (75, 75).
        const float a = (k * 90 + 45) * kPi / 180;
        const Vec2 out{64 + 34 * std::cos(a), 64 + 34 * std::sin(a)}, in{64 + 16 * std::cos(a), 64 + 16 * std::sin(a)};
        c.Line(out, in, 9, kBlack);
        c.Line(out, in, 4, kYellow);
    }
    c.FillCircle(64, 64, 8, kBlack);
    c.FillCircle(64, 64, 5, swinging ? kYellow : kWhite);
}

void AnchorBeam(PixelCanvas& c) {
    c.Resize(128, 32);
    // Hazard stripes.
    c.FillRect(0, 0, 128, 32, kBlack);
    // Stripes span y 4 to 28, keeping a black border above and below.
    for (int x = -32; x < 128; x += 32)
        c.FillPolygon({{x + 0.0f, 28}, {x + 16.0f, 28}, {x + 32.0f, 4}, {x + 16.0f, 4}}, kYellow);
}

void Hook(PixelCanvas& c) {
    c.Resize(64, 64);
    c.FillCircle(32, 32, 22, kBlack);
    c.FillCircle(32, 32, 16, kYellow);
    c.FillCircle(32, 32, 7, kBlack);
}

}  // namespace

// Accepts just the anchor's themed name, and clears `s` only after the match.
bool ContrastShapeStyle(const std::string& style, platform::ShapeStyle& s) {
    if (style != std::string("Anchor.") + kHighContrastTheme) return false;
    s = {};
    s.fillSprite = "tile/anchor_hc";
    s.tileSize = {4, 1};
    s.outlineWidth = 0.12f;
    s.outline = kWhite;
    s.centerSprite = "tile/hook_hc";
    s.centerSize = {1.8f, 1.8f};
    return true;
}

bool PaintContrastSprite(const std::string& name, PixelCanvas& c) {
    if (name == "reticle/regular_hc") Reticle(c, false);
    else if (name == "reticle/swinging_hc") Reticle(c, true);
    else if (name == "tile/anchor_hc") AnchorBeam(c);
    else if (name == "tile/hook_hc") Hook(c);
    else return false;
    return true;
}

}  // namespace skyswing::art
