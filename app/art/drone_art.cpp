/*
 * Paints the drone, its sight cone and wreckage, the kill flash, the particle and the glass
 * shards, each by its own function on a canvas it sizes itself. PaintDroneSprite finds the
 * function by name in a table, and DroneSprites lists the same names for callers that need them
 * all.
 */
#include "app/art/drone_art.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "app/art/art_kit.h"
#include "app/art/palette.h"

namespace skyswing::art {
namespace {

using platform::Hex;

const Color kHull = Hex(0x262a44);
const Color kPlate = Hex(0x444a70);
const Color kStrut = Hex(0x3a3f5c);

// Hovering: two rotors on struts over a rounded hull with one red eye.
void Drone(PixelCanvas& c) {
    c.Resize(160, 112);
    for (float x : {30.0f, 130.0f}) {
        // The struts run to (80, 56), inside the hull's area, and are drawn first so that the hull
        // covers their inner ends.
        c.Line({x, 40}, {80, 56}, 6, kStrut);
        c.FillEllipse(x, 30, 26, 5, Hex(0x9aa3c8, 0.7f));
        c.FillRect(x - 3, 30, 6, 12, kStrut);
    }
    c.FillRoundedRect(44, 44, 72, 40, 18, kHull);
    c.FillRoundedRect(48, 46, 64, 14, 7, kPlate);
    c.FillCircle(80, 68, 12, kInk);
    c.FillCircle(80, 68, 8, kRed);
    c.FillCircle(83, 65, 3, Hex(0xffd0d8));
    c.Line({56, 90}, {50, 104}, 4, kStrut);
    c.Line({104, 90}, {110, 104}, 4, kStrut);
    c.Glow(10, WithAlpha(kRed, 0.6f), 1);
}

// The sight cone: a red wedge from the eye (on the right edge) fading toward its far end.
void Cone(PixelCanvas& c) {
    c.Resize(256, 272);
    // The first point is the eye and the centre of all scaling below. It sits at y = 112, above
    // the canvas's middle at 136, so the wedge reaches further down than up.
    const std::vector<Vec2> wedge{{256, 112}, {48, 0}, {0, 64}, {0, 208}, {48, 272}};
    for (int band = 0; band < 8; ++band) {
        const float t = band / 8.0f;
        std::vector<Vec2> part;
        // Each band is the wedge shrunk toward the eye: at band 4 the corner (0, 64) moves to
        // (128, 88). The far end gets one layer of 0.028 while the area by the eye gets all eight,
        // about 0.2 together, which makes the fade.
        for (Vec2 p : wedge) part.push_back({256 + (p.x - 256) * (1 - t), 112 + (p.y - 112) * (1 - t)});
        c.FillPolygon(part, WithAlpha(kRed, 0.028f));
    }
    c.Polyline({{48, 0}, {256, 112}, {48, 272}}, 3, WithAlpha(kRed, 0.3f));
}

void RotorArm(PixelCanvas& c) {
    c.Resize(96, 40);
    c.FillEllipse(48, 12, 40, 7, Hex(0x9aa3c8, 0.8f));
    c.Line({48, 14}, {48, 34}, 7, kStrut);
    c.Glow(4, WithAlpha(kRed, 0.5f), 1);
}

void HullHalf(PixelCanvas& c) {
    c.Resize(84, 60);
    // The orange line below retraces this outline's edge from (30, 56) to (80, 40), so those
    // points must move together.
    c.FillPolygon({{4, 10}, {70, 4}, {80, 40}, {30, 56}, {8, 44}}, kHull);
    c.FillPolygon({{8, 12}, {66, 8}, {68, 20}, {10, 24}}, kPlate);
    c.Line({30, 56}, {80, 40}, 3, Hex(0xff9a3c));
    c.Glow(5, WithAlpha(Hex(0xff9a3c), 0.7f), 1);
}

void Eye(PixelCanvas& c) {
    c.Resize(48, 48);
    c.FillCircle(24, 24, 16, kInk);
    c.FillCircle(24, 24, 11, kRed);
    c.FillCircle(27, 21, 4, Hex(0xffd0d8));
    c.Glow(8, kRed, 1.4f);
}

// The kill flash: a white-hot core in a hot pink burst with eight rays.
void Flash(PixelCanvas& c) {
    c.Resize(256, 256);
    for (int i = 0; i < 8; ++i) {
        const float a = i * 3.14159265f / 4 + 0.2f;
        // Long and short rays alternate. The longest, 122 plus half the 10 px stroke, just stays
        // within the 128 px from centre to edge.
        const float r = i % 2 ? 92.0f : 122.0f;
        c.Line({128, 128}, {128 + r * std::cos(a), 128 + r * std::sin(a)}, 10, WithAlpha(kMagenta, 0.9f));
    }
    c.FillCircle(128, 128, 56, WithAlpha(kMagenta, 0.8f));
    c.FillCircle(128, 128, 38, Hex(0xffe0f0));
    c.FillCircle(128, 128, 24, kWhite);
    c.Glow(16, kMagenta, 1.5f);
}

// A slipstream particle: a soft round dot, white at its heart; the system's colour tints it.
void Particle(PixelCanvas& c) {
    c.Resize(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Distance from the pixel's centre, scaled so that 1 is the dot's rim. Corner pixels
            // exceed 1, and the clamp below is needed there: a negative base with the power 1.6
            // would give NaN.
            const float d = std::hypot(x + 0.5f - 16, y + 0.5f - 16) / 16;
            c.Blend(x, y, {1, 1, 1, std::pow(std::max(0.0f, 1 - d), 1.6f)});
        }
}

// The outline must end on its first point, as the callers' lists do, or the bright rim would stay
// open on one side.
void Shard(PixelCanvas& c, const std::vector<Vec2>& outline) {
    c.Resize(64, 84);
    c.FillPolygon(outline, Hex(0x9ff6ff, 0.55f));
    c.Polyline(outline, 3, Hex(0xe6fdff, 0.95f));
    c.Glow(5, WithAlpha(kCyan, 0.7f), 1);
}

}  // namespace

bool PaintDroneSprite(const std::string& name, PixelCanvas& c) {
    // Built on the first call and kept for later ones.
    static const std::map<std::string, std::function<void(PixelCanvas&)>> painters{
        {"drone", Drone},
        {"drone/cone", Cone},
        {"drone/piece0", RotorArm},
        {"drone/piece1", HullHalf},
        {"drone/piece2", Eye},
        {"fx/flash", Flash},
        {"fx/particle", Particle},
        {"glass/shard0", [](PixelCanvas& p) { Shard(p, {{10, 8}, {54, 20}, {30, 78}, {10, 8}}); }},
        {"glass/shard1", [](PixelCanvas& p) { Shard(p, {{32, 4}, {58, 50}, {20, 80}, {6, 36}, {32, 4}}); }},
        {"glass/shard2", [](PixelCanvas& p) { Shard(p, {{6, 10}, {58, 6}, {40, 40}, {48, 78}, {6, 10}}); }},
    };
    auto it = painters.find(name);
    if (it == painters.end()) return false;
    it->second(c);
    return true;
}

// Kept by hand in step with the table above; a name added to one belongs in the other.
std::vector<std::string> DroneSprites() {
    return {"drone", "drone/cone", "drone/piece0", "drone/piece1", "drone/piece2",
            "fx/flash", "fx/particle", "glass/shard0", "glass/shard1", "glass/shard2"};
}

}  // namespace skyswing::art
