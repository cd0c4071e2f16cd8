/*
 * Paints the runner's body parts and outfit icons, each asked for by a sprite name.
 * PaintCharacterSprite splits the name, checks it against the known labels and parts, looks up the
 * outfit and hands both to a painter. A part is built in layers: an ink edge around its
 * silhouette, the outfit's pattern cut to that silhouette, the details, then a halo. The icons
 * reuse the same patterns, and the part icons are put together from whole painted parts. The
 * functions that build names and the one that reads them must agree on the prefixes and slashes.
 */
#include "app/art/character_art.h"

#include <cmath>
#include <functional>

#include "app/art/art_kit.h"
#include "app/art/palette.h"

namespace skyswing::art {
namespace {

using platform::Hex;
using platform::Mix;
using platform::Scaled;

constexpr float kPixelsPerUnit = 64;
// Added on all four sides by PartSpriteSize. PlacePart takes it off again to line parts up by
// their bodies.
constexpr float kMargin = 0.09f;  // world units of halo around each part

enum class Pattern { Trim, Stripes, Split, Diagonal, Chevron, Metallic, Circuit, Check, Pineapple, Gradient, Bands,
                     Dots, ZigZag };

// `base` fills the pattern canvas and `second` draws most motifs over it, while `accent` colours
// the trim, the visor light and the halo. Metallic and Trim paint gradients that leave `second`
// out.
struct Outfit {
    const char* label;
    Color base, second, accent;
    Pattern pattern;
};

const Outfit& OutfitFor(const std::string& label) {
    static const Outfit outfits[] = {
        {"Default", Hex(0x4b4fd8), Hex(0x2de2e6), Hex(0x2de2e6), Pattern::Trim},
        {"BlackAndWhite", Hex(0x161616), Hex(0xf2f2f2), Hex(0xffffff), Pattern::Stripes},
        {"CyanAndOrange", Hex(0x22c7d6), Hex(0xff8c1a), Hex(0xff9d3b), Pattern::Split},
        {"CyanAndPurple", Hex(0x7a32c4), Hex(0x2de2e6), Hex(0x2de2e6), Pattern::Diagonal},
        {"CyanAndWhite", Hex(0xeef8ff), Hex(0x19b8d6), Hex(0x2de2e6), Pattern::Chevron},
        {"Gold", Hex(0xd4a017), Hex(0xfff1a8), Hex(0xffd700), Pattern::Metallic},
        {"GreenAndBlack", Hex(0x0d0d0d), Hex(0x39ff14), Hex(0x39ff14), Pattern::Circuit},
        {"GreenAndRed", Hex(0x1f9e3a), Hex(0xe8283c), Hex(0xff4757), Pattern::Check},
        {"Pineapple", Hex(0xf9c80e), Hex(0xb8700a), Hex(0x5ce65c), Pattern::Pineapple},
        {"PurpleAndBlue", Hex(0x9d4edd), Hex(0x3a86ff), Hex(0x6fa8ff), Pattern::Gradient},
        {"YellowAndOrange", Hex(0xffe14d), Hex(0xff7b00), Hex(0xffb000), Pattern::Bands},
        {"Pink", Hex(0xff3cac), Hex(0xffc2e6), Hex(0xff7ac8), Pattern::Dots},
        {"Zolo", Hex(0x101018), Hex(0xff3cac), Hex(0xffe600), Pattern::ZigZag},
    };
    for (const Outfit& o : outfits)
        if (label == o.label) return o;
    // An unknown label gets the first outfit. PaintCharacterSprite checks labels beforehand, so
    // this is reached only for a label that is in kOutfitLabels but not in the table above.
    return outfits[0];
}

// Fills the whole canvas with the outfit's pattern; `p` is the pattern's period in pixels.
PixelCanvas PatternCanvas(int w, int h, const Outfit& o, float p) {
    PixelCanvas c(w, h, o.base);
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    switch (o.pattern) {
        case Pattern::Trim:
            c.VerticalGradient(0, H, Scaled(o.base, 1.25f), Scaled(o.base, 0.8f));
            break;
        case Pattern::Stripes:
            // Half the period is stripe and half is gap: with p = 9, 4.5 pixels of each.
            for (float y = 0; y < H; y += p) c.FillRect(0, y, W, p / 2, o.second);
            break;
        case Pattern::Split:
            c.FillRect(W / 2, 0, W / 2, H, o.second);
            break;
        case Pattern::Diagonal:
            // Each stripe moves right by H on its way down, so the first starts at -H; starting at
            // 0 would leave the lower left corner bare.
            for (float x = -H; x < W + H; x += p)
                c.FillPolygon({{x, 0}, {x + p / 2.5f, 0}, {x + p / 2.5f + H, H}, {x + H, H}}, o.second);
            break;
        case Pattern::Chevron:
            // Starts one period above the canvas and ends one below, so that the bent lines also
            // cover the top and bottom edges.
            for (float y = -p; y < H + p; y += p)
                c.Polyline({{0, y}, {W / 2, y + p / 2}, {W, y}}, p / 4, o.second);
            break;
        case Pattern::Metallic:
            c.VerticalGradient(0, H, Hex(0xfff1a8), Hex(0x8a6209));
            // Narrow glints over the gold gradient, leaning less than the Diagonal stripes: 0.6 H
            // across for the full height. With p = 9 they are 3 pixels wide and 19.8 apart.
            for (float x = -H; x < W + H; x += p * 2.2f)
                c.FillPolygon({{x, 0}, {x + p / 3, 0}, {x + p / 3 + H * 0.6f, H}, {x + H * 0.6f, H}},
                              Color{1, 1, 0.9f, 0.45f});
            break;
        case Pattern::Circuit:
            for (int i = 0; i * p < W + p; ++i) {
                const float x = i * p + p / 2;
                // The trace bends somewhere between 30% and 70% of the height. Hashing the column
                // number gives the same bend each time the canvas is painted at this size.
                const float turn = (0.3f + 0.4f * Hash01(i, 7)) * H;
                c.Polyline({{x, 0}, {x, turn}, {x + p / 2, turn + p / 2}, {x + p / 2, H}}, 1.6f, o.second);
                c.FillCircle(x, turn, 2.2f, o.second);
            }
            break;
        case Pattern::Check:
            // Squares with an odd i + j get the second colour, the others keep the base.
            for (int j = 0; j * p < H; ++j)
                for (int i = 0; i * p < W; ++i)
                    if ((i + j) % 2) c.FillRect(i * p, j * p, p, p, o.second);
            break;
        case Pattern::Pineapple:
            // Two sets of 45 degree lines cross into a diamond lattice, starting at -H for the
            // same reason as in Diagonal.
            for (float x = -H; x < W + H; x += p) {
                c.Line({x, 0}, {x + H, H}, 1.8f, o.second);
                c.Line({x + H, 0}, {x, H}, 1.8f, o.second);
            }
            break;
        case Pattern::Gradient:
            c.VerticalGradient(0, H, o.base, o.second);
            break;
        case Pattern::Bands:
            // Bands are half a period thick and 1.4 periods apart: with p = 10 they start at 5,
            // 19, 33 and so on.
            for (float y = p / 2; y < H; y += p * 1.4f) c.FillRect(0, y, W, p * 0.5f, o.second);
            break;
        case Pattern::Dots:
            // Odd rows shift right by half a period. Both loops run one period past the edge, so
            // that dots cut by it are still drawn.
            for (int j = 0; j * p < H + p; ++j)
                for (int i = 0; i * p < W + p; ++i)
                    c.FillCircle(i * p + (j % 2) * p / 2, j * p, p / 4.5f, o.second);
            break;
        case Pattern::ZigZag: {
            const Color colours[] = {o.second, o.accent, Hex(0x00d1b2)};
            int k = 0;
            for (float y = -p; y < H + p; y += p * 0.7f, ++k) {
                std::vector<Vec2> zig;
                // Points lie half a period apart and (x + p) / (p / 2) numbers them 0, 1, 2 and so
                // on; the odd ones sit 0.35 p lower, which makes the teeth.
                for (float x = -p; x < W + p; x += p / 2) zig.push_back({x, y + ((static_cast<int>((x + p) / (p / 2)) % 2) ? p * 0.35f : 0)});
                c.Polyline(zig, p * 0.22f, colours[k % 3]);
            }
            break;
        }
    }
    return c;
}

// The silhouette together with the scale it was drawn at, so that the detail painters can work out
// the same positions. `w` and `h` are unrounded, while the mask has whole pixels: a torso at 64
// pixels per unit is 40.96 by 56.32, on a mask of 41 by 56.
struct PartCanvas {
    PixelCanvas mask;  // the part's silhouette
    float w, h;        // canvas size in pixels
    float m;           // margin in pixels
    float ppu;         // pixels per world unit
};

// The silhouette of a part, filled in opaque white.
PartCanvas Silhouette(PartKind kind, float ppu) {
    const Vec2 body = PartBodySize(kind), sprite = PartSpriteSize(kind);
    PartCanvas pc{PixelCanvas(static_cast<int>(std::lround(sprite.x * ppu)), static_cast<int>(std::lround(sprite.y * ppu))),
                  sprite.x * ppu, sprite.y * ppu, kMargin * ppu, ppu};
    const float m = pc.m, bw = body.x * ppu, bh = body.y * ppu;
    const Color white{1, 1, 1, 1};
    PixelCanvas& c = pc.mask;
    switch (kind) {
        case PartKind::Head: {
            // The helmet is a circle as wide as the body box and resting on its bottom. The box is
            // taller than wide, and the room above is for leaves and crests.
            const float r = bw / 2;
            c.FillCircle(m + r, m + bh - r, r, white);
            break;
        }
        case PartKind::Torso:
            c.FillRoundedRect(m, m, bw, bh, bw * 0.3f, white);
            break;
        case PartKind::Hand:
            c.FillCircle(m + bw / 2, m + bh / 2, bw / 2, white);
            break;
        case PartKind::Foot:
            c.FillRoundedRect(m, m, bw, bh, bh * 0.45f, white);
            // The toe bulges at 72% of the width, toward the right, the side the visor faces.
            c.FillEllipse(m + bw * 0.72f, m + bh * 0.55f, bw * 0.3f, bh * 0.45f, white);
            break;
        default:
            // Arms and legs: a thick line whose ends are set in by half its width, leaving room
            // for the caps inside the body box.
            c.Line({m + bw / 2, m + bw / 2}, {m + bw / 2, m + bh - bw / 2}, bw, white);
            break;
    }
    return pc;
}

// Must run before the part is painted, since it blends ink over whatever `out` holds. Only the
// alpha of the grown mask is used, so its white fill never shows.
void Outline(PixelCanvas& out, const PixelCanvas& mask, Color ink) {
    // The silhouette grown by a couple of pixels, in ink, beneath the part.
    PixelCanvas grown = mask;
    grown.Glow(2.5f, ink, 6);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) out.Blend(x, y, WithAlpha(ink, 1), grown.At(x, y).a / 255.0f);
}

void PaintHead(PixelCanvas& out, const PartCanvas& pc, const Outfit& o) {
    const Vec2 body = PartBodySize(PartKind::Head);
    // Repeats the circle from Silhouette; if the helmet moves there, it has to move here too.
    const float m = pc.m, r = body.x * pc.ppu / 2, cx = m + r, cy = m + body.y * pc.ppu - r;
    // Visor: a dark band across the face on the side it runs toward, lit along its edge.
    out.FillRoundedRect(cx - r * 0.05f, cy - r * 0.38f, r * 1.08f, r * 0.62f, r * 0.28f, kInk);
    out.FillRoundedRect(cx + r * 0.12f, cy - r * 0.26f, r * 0.8f, r * 0.2f, r * 0.1f, WithAlpha(o.accent, 0.95f));
    out.FillCircle(cx + r * 0.72f, cy - r * 0.16f, r * 0.08f, Color{1, 1, 1, 0.9f});
    // Chin strap.
    out.Line({cx - r * 0.55f, cy + r * 0.05f}, {cx + r * 0.3f, cy + r * 0.78f}, 2, Scaled(o.base, 0.6f));
    if (o.pattern == Pattern::Pineapple) {
        const float top = cy - r;
        const Color leaf = Hex(0x2fbf4a), leafLight = Hex(0x7dff6a);
        // Five leaves fan out from -0.76 to 0.76 radians. The middle tip ends one radius above the
        // helmet: at 64 pixels per unit that is 18.56 pixels, within the 19.84 between helmet and
        // canvas top.
        for (int i = -2; i <= 2; ++i) {
            const float a = static_cast<float>(i) * 0.38f;
            const Vec2 base{cx + i * r * 0.12f, top + r * 0.25f};
            const Vec2 tip{base.x + std::sin(a) * r * 1.3f, base.y - std::cos(a) * r * 1.25f};
            // For i = -1 the remainder is -1, which still counts as true, so the shades alternate
            // on both sides of the middle.
            out.FillPolygon({{base.x - r * 0.2f, base.y}, tip, {base.x + r * 0.2f, base.y}}, i % 2 ? leafLight : leaf);
        }
    }
    if (o.pattern == Pattern::ZigZag) {
        // A bold crest of alternating colours.
        for (int i = 0; i < 5; ++i) {
            // Five teeth, each 0.28 r wide, stand side by side from -0.6 r to 0.8 r around the
            // centre.
            const float x = cx - r * 0.6f + i * r * 0.28f;
            out.FillPolygon({{x, cy - r * 0.82f}, {x + r * 0.14f, cy - r * 1.35f}, {x + r * 0.28f, cy - r * 0.82f}},
                            i % 2 ? o.accent : o.second);
        }
    }
}

// Draws on a clear canvas that PaintPart then lays over the pattern. Some shapes overrun the body
// on purpose of a clean edge, such as the collar by a pixel; the mask trims them on all parts but
// the head.
void PaintDetail(PixelCanvas& out, PartKind kind, const PartCanvas& pc, const Outfit& o) {
    const Vec2 body = PartBodySize(kind);
    const float m = pc.m, bw = body.x * pc.ppu, bh = body.y * pc.ppu;
    switch (kind) {
        case PartKind::Head: PaintHead(out, pc, o); break;
        case PartKind::Torso:
            // Collar, zip and a chest stripe in the accent colour.
            out.FillRoundedRect(m + bw * 0.2f, m - 1, bw * 0.6f, bh * 0.09f, 3, o.accent);
            out.Line({m + bw * 0.62f, m + bh * 0.12f}, {m + bw * 0.62f, m + bh * 0.92f}, 1.6f, WithAlpha(o.accent, 0.8f));
            out.FillRect(m, m + bh * 0.8f, bw, bh * 0.08f, Scaled(o.accent, 0.85f));
            break;
        case PartKind::LowerArm:
        case PartKind::LowerLeg:
            // A cuff just above the wrist or ankle, measured in limb widths so that it keeps its
            // proportions on arms and legs.
            out.FillRect(m, m + bh - bw * 0.75f, bw, bw * 0.3f, o.accent);
            break;
        case PartKind::Foot:
            out.FillRoundedRect(m, m + bh * 0.68f, bw, bh * 0.34f, bh * 0.15f, Hex(0xf4f4f4));
            out.FillRect(m + bw * 0.3f, m + bh * 0.2f, bw * 0.35f, bh * 0.12f, o.accent);
            break;
        case PartKind::Hand:
            out.FillCircle(m + bw * 0.5f, m + bh * 0.5f, bw * 0.2f, WithAlpha(o.accent, 0.7f));
            break;
        default: break;
    }
}

// Sets the size of `out` itself, so the caller need not. The order matters: ink lies beneath,
// pattern and details go over it, and the halo comes last to surround the finished part.
void PaintPart(PixelCanvas& out, PartKind kind, const Outfit& o, float ppu = kPixelsPerUnit) {
    PartCanvas pc = Silhouette(kind, ppu);
    out.Resize(pc.mask.width(), pc.mask.height());
    Outline(out, pc.mask, kInk);
    // Scales with `ppu` so that a part shows the same number of repeats at any size: a torso's 9
    // pixels at 64 become about 12.66 at 90.
    const float period = (kind == PartKind::Torso || kind == PartKind::Head ? 9.0f : 7.0f) * ppu / kPixelsPerUnit;
    PixelCanvas paint = PatternCanvas(out.width(), out.height(), o, period);
    // Soft light from above-front, shade below-behind.
    PixelCanvas shade(out.width(), out.height());
    shade.VerticalGradient(0, static_cast<float>(out.height()), Color{1, 1, 1, 0.18f}, Color{0, 0, 0.1f, 0.3f});
    // Shading goes onto the pattern before the cut, so it ends at the silhouette as well.
    paint.Draw(shade, 0, 0);
    DrawMasked(out, paint, pc.mask);
    PixelCanvas detail(out.width(), out.height());
    PaintDetail(detail, kind, pc, o);
    if (kind == PartKind::Head) {
        out.Draw(detail, 0, 0);  // leaves and crests reach past the helmet
    } else {
        DrawMasked(out, detail, pc.mask);
    }
    // The radius is 90% of the margin, 5.18 of 5.76 pixels at 64 per unit, to let the halo fade
    // out before the canvas edge.
    out.Glow(pc.m * 0.9f, WithAlpha(o.accent, 0.85f), 1.6f);
}

// A framed badge with a head and shoulders. One pattern covers the whole square and shows through
// both shapes, so Split changes colour at x = 64, down the middle of the figure.
void PaintIcon(PixelCanvas& out, const Outfit& o) {
    out.Resize(128, 128);
    out.FillRoundedRect(4, 4, 120, 120, 22, WithAlpha(kInk, 0.92f));
    out.StrokeRoundedRect(6, 6, 116, 116, 20, 4, o.accent);
    PixelCanvas mask(128, 128);
    mask.FillCircle(64, 42, 22, {1, 1, 1, 1});
    mask.FillRoundedRect(36, 68, 56, 46, 14, {1, 1, 1, 1});
    PixelCanvas paint = PatternCanvas(128, 128, o, 14);
    Outline(out, mask, Hex(0x05020d));
    DrawMasked(out, paint, mask);
    out.FillRoundedRect(62, 34, 26, 12, 6, kInk);
    out.FillRoundedRect(66, 37, 20, 5, 2, o.accent);
    out.Glow(6, WithAlpha(o.accent, 0.6f), 1);
}

// A part drawn at `ppu` with its body's top-left corner at (x, y).
void PlacePart(PixelCanvas& out, PartKind kind, const Outfit& o, float ppu, float x, float y) {
    PixelCanvas part;
    PaintPart(part, kind, o, ppu);
    // PaintPart puts the body one margin in from the canvas corner, so the canvas starts that much
    // earlier and its halo spills over the neighbours.
    const float m = kMargin * ppu;
    out.Draw(part, static_cast<int>(std::lround(x - m)), static_cast<int>(std::lround(y - m)));
}

// The worn look of one part on a clear 128 x 128 icon: a head, a torso with its arms, or a pair
// of legs, so that the three stacked make a figure.
void PaintPartIcon(PixelCanvas& out, const std::string& part, const Outfit& o) {
    out.Resize(128, 128);
    constexpr float kIconPpu = 90;
    auto w = [](PartKind k) { return PartBodySize(k).x * kIconPpu; };
    auto h = [](PartKind k) { return PartBodySize(k).y * kIconPpu; };
    if (part == "Head") {
        constexpr float kHeadPpu = 130;
        const Vec2 body = PartBodySize(PartKind::Head) * kHeadPpu;
        // The body box is 75.4 by 104 pixels here, so it runs from y = 18 to 122.
        PlacePart(out, PartKind::Head, o, kHeadPpu, 64 - body.x / 2, 64 - body.y / 2 + 6);
    } else if (part == "Body") {
        const float torsoX = 64 - w(PartKind::Torso) / 2, top = 22;
        auto arm = [&](float x) {
            PlacePart(out, PartKind::UpperArm, o, kIconPpu, x, top + 2);
            // Pieces overlap so that no gap opens at the joints: the upper arm ends at 65.4 while
            // the lower one starts at 59.4.
            const float lower = top + h(PartKind::UpperArm) - 4;
            PlacePart(out, PartKind::LowerArm, o, kIconPpu, x + 0.5f, lower);
            PlacePart(out, PartKind::Hand, o, kIconPpu, x - 0.5f, lower + h(PartKind::LowerArm) - 5);
        };
        // Drawing order is depth: this arm is partly covered by the torso, and the second arm
        // covers the torso in turn.
        arm(torsoX - w(PartKind::UpperArm) + 6);  // the far arm, behind
        PlacePart(out, PartKind::Torso, o, kIconPpu, torsoX, top);
        // Starts 8 pixels inside the torso's right edge.
        arm(torsoX + w(PartKind::Torso) - 8);
    } else {
        // Stacked like the arm, with the foot starting 3 pixels above the end of the lower leg.
        auto leg = [&](float x) {
            const float top = 10;
            PlacePart(out, PartKind::UpperLeg, o, kIconPpu, x, top);
            const float lower = top + h(PartKind::UpperLeg) - 4;
            PlacePart(out, PartKind::LowerLeg, o, kIconPpu, x + 1.5f, lower);
            PlacePart(out, PartKind::Foot, o, kIconPpu, x, lower + h(PartKind::LowerLeg) - 3);
        };
        leg(45);  // the far leg, behind
        leg(62);
    }
}

}  // namespace

// Sizes in world units, without the halo. Silhouettes, details and icon layouts all derive from
// these, so a change here moves the art everywhere.
platform::Vec2 PartBodySize(PartKind kind) {
    switch (kind) {
        case PartKind::Head: return {0.58f, 0.8f};
        case PartKind::Torso: return {0.46f, 0.7f};
        case PartKind::UpperArm: return {0.17f, 0.46f};
        case PartKind::LowerArm: return {0.15f, 0.44f};
        case PartKind::Hand: return {0.18f, 0.18f};
        case PartKind::UpperLeg: return {0.22f, 0.52f};
        case PartKind::LowerLeg: return {0.19f, 0.52f};
        case PartKind::Foot: return {0.34f, 0.16f};
    }
    // Reached only by a value that is none of the cases above.
    return {0.2f, 0.2f};
}

platform::Vec2 PartSpriteSize(PartKind kind) {
    const platform::Vec2 b = PartBodySize(kind);
    return {b.x + 2 * kMargin, b.y + 2 * kMargin};
}

// PaintCharacterSprite ends the category at the first slash after the prefix, so a category must
// not contain one.
std::string PartSprite(const std::string& category, const std::string& label) {
    return "char/" + category + "/" + label;
}

// Registers a sprite name for every pairing of body part and outfit label; the painting is left to
// PaintCharacterSprite.
std::shared_ptr<platform::SpriteLibrary> MakeCharacterSpriteLibrary() {
    auto lib = std::make_shared<platform::SpriteLibrary>();
    for (const BodyPart& part : kBodyParts)
        for (const char* label : kOutfitLabels) lib->Add(part.category, label, PartSprite(part.category, label));
    return lib;
}

std::string OutfitIconSprite(const std::string& label) { return "icon/" + label; }

// The extra slash is what tells a part icon from a whole outfit's: "icon/Head/Gold" against
// "icon/Gold".
std::string PartIconSprite(const std::string& part, const std::string& label) { return "icon/" + part + "/" + label; }

// Returns false for a name it does not know, and does so before touching `out`.
bool PaintCharacterSprite(const std::string& name, PixelCanvas& out) {
    auto known = [](const std::string& label) {
        for (const char* l : kOutfitLabels)
            if (label == l) return true;
        return false;
    };
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test.
    if (name.rfind("icon/", 0) == 0) {
        const std::string rest = name.substr(5);
        const auto slash = rest.find('/');
        if (slash != std::string::npos) {
            const std::string part = rest.substr(0, slash), label = rest.substr(slash + 1);
            if ((part != "Head" && part != "Body" && part != "Legs") || !known(label)) return false;
            PaintPartIcon(out, part, OutfitFor(label));
            return true;
        }
        if (!known(rest)) return false;
        PaintIcon(out, OutfitFor(rest));
        return true;
    }
    if (name.rfind("char/", 0) != 0) return false;
    // The search starts at 5 to skip the prefix and its own slash.
    const auto slash = name.find('/', 5);
    if (slash == std::string::npos) return false;
    const std::string category = name.substr(5, slash - 5), label = name.substr(slash + 1);
    if (!known(label)) return false;
    for (const BodyPart& part : kBodyParts)
        if (category == part.category) {
            PaintPart(out, part.kind, OutfitFor(label));
            return true;
        }
    return false;
}

}  // namespace skyswing::art
