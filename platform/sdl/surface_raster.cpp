#include "platform/sdl/surface_raster.h"

#include <algorithm>
#include <cstdlib>

namespace platform {
namespace {

using i64 = long long;

// Positions in half pixels, as SDL keeps them: whole pixels doubled, so pixel centres are odd.
struct Point {
    i64 x, y;
};

Point Snap(SDL_FPoint p) {
    // Far outside any surface: clamped before the cut, which is undefined past the int range.
    auto cut = [](float v) { return static_cast<i64>(static_cast<int>(std::clamp(v, -1e8f, 1e8f))) * 2; };
    return {cut(p.x), cut(p.y)};
}

i64 Cross(Point a, Point b, Point c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

bool TopLeft(Point a, Point b, bool clockwise) {
    if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

i64 CeilDiv(i64 a, i64 b) { return a >= 0 ? (a + b - 1) / b : -((-a) / b); }  // b > 0
i64 FloorDiv(i64 a, i64 b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }  // b > 0

// Exact n / d for the weights' sums, by a multiply where the numerator fits 32 bits.
struct Divider {
    i64 d;
    std::uint64_t reciprocal;
    explicit Divider(i64 divisor) : d(divisor), reciprocal((std::uint64_t{1} << 32) / static_cast<std::uint64_t>(divisor)) {}
    [[nodiscard]] i64 operator()(i64 n) const {
        if (n < 0 || n > 0xFFFFFFFFll) return n / d;
        const auto u = static_cast<std::uint64_t>(n);
        std::uint64_t q = (u * reciprocal) >> 32;
        if (u - q * static_cast<std::uint64_t>(d) >= static_cast<std::uint64_t>(d)) ++q;
        return static_cast<i64>(q);
    }
};

struct Rgba {
    std::uint32_t r, g, b, a;
};

Rgba Unpack(std::uint32_t p) { return {(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF, p >> 24}; }

std::uint32_t Pack(Rgba c, bool alpha) {
    return (alpha ? c.a << 24 : 0u) | (c.r << 16) | (c.g << 8) | c.b;
}

// The edge functions of one triangle over its clipped bounding box.
struct Edges {
    int x0 = 0, y0 = 0, w = 0, h = 0;  // the box, in pixels
    i64 row[3] = {}, stepX[3] = {}, stepY[3] = {}, bias[3] = {};
    i64 area = 0;
};

bool Setup(Point d0, Point d1, Point d2, int width, int height, Edges& e) {
    i64 area = Cross(d0, d1, d2);
    if (area == 0) return false;
    const i64 minX = std::min({d0.x, d1.x, d2.x}), maxX = std::max({d0.x, d1.x, d2.x});
    const i64 minY = std::min({d0.y, d1.y, d2.y}), maxY = std::max({d0.y, d1.y, d2.y});
    // SDL's box leaves out the column and row of the largest corner.
    i64 x0 = minX >> 1, y0 = minY >> 1, x1 = x0 + ((maxX - minX) >> 1), y1 = y0 + ((maxY - minY) >> 1);
    x0 = std::max<i64>(x0, 0), y0 = std::max<i64>(y0, 0);
    x1 = std::min<i64>(x1, width), y1 = std::min<i64>(y1, height);
    if (x1 <= x0 || y1 <= y0) return false;
    e.x0 = static_cast<int>(x0), e.y0 = static_cast<int>(y0);
    e.w = static_cast<int>(x1 - x0), e.h = static_cast<int>(y1 - y0);

    const bool clockwise = area > 0;
    e.area = std::abs(area);
    const Point p{x0 * 2 + 1, y0 * 2 + 1};  // the first pixel's centre
    const Point from[3] = {d1, d2, d0}, to[3] = {d2, d0, d1};
    const i64 sign = clockwise ? 1 : -1;
    for (int i = 0; i < 3; ++i) {
        e.row[i] = sign * Cross(from[i], to[i], p);
        e.stepX[i] = sign * (from[i].y - to[i].y) * 2;
        e.stepY[i] = sign * (to[i].x - from[i].x) * 2;
        e.bias[i] = TopLeft(from[i], to[i], clockwise) ? 0 : -1;
    }
    return true;
}

// Calls `shade(pixel, w0, w1, w2)` for every covered pixel, row by row over the covered span.
template <class Shade>
void Walk(Edges& e, std::uint32_t* pixels, int pitch, Shade&& shade) {
    std::uint32_t* line = pixels + static_cast<std::ptrdiff_t>(e.y0) * pitch + e.x0;
    for (int y = 0; y < e.h; ++y, line += pitch) {
        i64 lo = 0, hi = e.w - 1;
        for (int i = 0; i < 3; ++i) {
            const i64 c = e.row[i] + e.bias[i], s = e.stepX[i];
            if (s > 0) lo = std::max(lo, CeilDiv(-c, s));
            else if (s < 0) hi = std::min(hi, FloorDiv(c, -s));
            else if (c < 0) hi = -1;
        }
        i64 w0 = e.row[0] + lo * e.stepX[0], w1 = e.row[1] + lo * e.stepX[1], w2 = e.row[2] + lo * e.stepX[2];
        for (i64 x = lo; x <= hi; ++x) {
            shade(line + x, w0, w1, w2);
            w0 += e.stepX[0], w1 += e.stepX[1], w2 += e.stepX[2];
        }
        for (int i = 0; i < 3; ++i) e.row[i] += e.stepY[i];
    }
}

std::uint32_t Div255(std::uint32_t v) { return v / 255; }

}  // namespace

bool IsSoftwareRenderer(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

SurfaceRaster::SurfaceRaster(SDL_Surface* target)
    : pixels_(static_cast<std::uint32_t*>(target->pixels)),
      width_(target->w),
      height_(target->h),
      pitch_(target->pitch / 4),
      alpha_(target->format->Amask != 0) {}

bool SurfaceRaster::Accepts(const SDL_Surface* target) {
    if (!target || !target->pixels || SDL_MUSTLOCK(target)) return false;
    const Uint32 f = target->format->format;
    return f == SDL_PIXELFORMAT_ARGB8888 || f == SDL_PIXELFORMAT_RGB888;
}

void SurfaceRaster::Triangle(const SDL_Vertex& va, const SDL_Vertex& vb, const SDL_Vertex& vc, const Texels* texels,
                             SDL_BlendMode blend) {
    Edges e;
    if (!Setup(Snap(va.position), Snap(vb.position), Snap(vc.position), width_, height_, e)) return;
    const Divider divide(e.area);
    const SDL_Color c0 = va.color, c1 = vb.color, c2 = vc.color;
    auto same = [](SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
    const bool uniform = same(c0, c1) && same(c1, c2);
    auto colourAt = [&](i64 w0, i64 w1, i64 w2) -> Rgba {
        if (uniform) return {c0.r, c0.g, c0.b, c0.a};
        auto mix = [&](Uint8 a, Uint8 b, Uint8 c) { return static_cast<std::uint32_t>(divide(w0 * a + w1 * b + w2 * c)); };
        return {mix(c0.r, c1.r, c2.r), mix(c0.g, c1.g, c2.g), mix(c0.b, c1.b, c2.b), mix(c0.a, c1.a, c2.a)};
    };
    const bool alpha = alpha_;

    if (!texels) {
        // SDL draws a blended triangle into a cleared scratch surface and blits that: the
        // pixel-alpha blit for BLEND, the generic one for ADD.
        Walk(e, pixels_, pitch_, [&](std::uint32_t* px, i64 w0, i64 w1, i64 w2) {
            const Rgba s = colourAt(w0, w1, w2);
            if (blend == SDL_BLENDMODE_NONE) {
                *px = Pack(s, alpha);
                return;
            }
            if (s.a == 0) return;
            Rgba d = Unpack(*px);
            if (!alpha) d.a = 255;
            if (blend == SDL_BLENDMODE_ADD) {
                auto add = [&](std::uint32_t sc, std::uint32_t dc) { return std::min(255u, dc + (s.a < 255 ? Div255(sc * s.a) : sc)); };
                d = {add(s.r, d.r), add(s.g, d.g), add(s.b, d.b), d.a};
            } else if (s.a == 255) {
                d = s;
            } else {
                const std::uint32_t inv = 255 - s.a;
                auto mix = [&](std::uint32_t sc, std::uint32_t dc) { return ((sc * s.a) >> 8) + ((dc * inv) >> 8); };
                d = {mix(s.r, d.r), mix(s.g, d.g), mix(s.b, d.b), mix(255, d.a)};
            }
            *px = Pack(d, alpha);
        });
        return;
    }

    // Texel corners as SDL takes them: whole texels, the largest pulled in by one.
    const SDL_Vertex* v[3] = {&va, &vb, &vc};
    i64 sx[3], sy[3];
    for (int i = 0; i < 3; ++i) {
        sx[i] = static_cast<int>(std::clamp(v[i]->tex_coord.x * static_cast<float>(texels->width), -1e8f, 1e8f));
        sy[i] = static_cast<int>(std::clamp(v[i]->tex_coord.y * static_cast<float>(texels->height), -1e8f, 1e8f));
    }
    auto pullIn = [](i64* s) {
        const i64 lo = std::min({s[0], s[1], s[2]}), hi = std::max({s[0], s[1], s[2]});
        if (hi > lo)
            for (int i = 0; i < 3; ++i)
                if (s[i] == hi) --s[i];
    };
    pullIn(sx), pullIn(sy);
    const i64 dx0 = sx[0] - sx[2], dx1 = sx[1] - sx[2], dy0 = sy[0] - sy[2], dy1 = sy[1] - sy[2];
    const i64 baseX = sx[2] * e.area, baseY = sy[2] * e.area;
    const bool modColour = c0.r != 255 || c1.r != 255 || c2.r != 255 || c0.g != 255 || c1.g != 255 ||
                           c2.g != 255 || c0.b != 255 || c1.b != 255 || c2.b != 255;
    const bool modAlpha = c0.a != 255 || c1.a != 255 || c2.a != 255;
    const int maxX = texels->width - 1, maxY = texels->height - 1;
    Walk(e, pixels_, pitch_, [&](std::uint32_t* px, i64 w0, i64 w1, i64 w2) {
        const i64 tx = std::clamp<i64>(divide(w0 * dx0 + w1 * dx1 + baseX), 0, maxX);
        const i64 ty = std::clamp<i64>(divide(w0 * dy0 + w1 * dy1 + baseY), 0, maxY);
        Rgba s = Unpack(texels->pixels[ty * texels->pitch + tx]);
        if (modColour || modAlpha) {
            const Rgba m = colourAt(w0, w1, w2);
            if (modColour) s.r = Div255(s.r * m.r), s.g = Div255(s.g * m.g), s.b = Div255(s.b * m.b);
            if (modAlpha) s.a = Div255(s.a * m.a);
        }
        if (blend == SDL_BLENDMODE_NONE) {
            *px = Pack(s, alpha);
            return;
        }
        if (s.a < 255) s.r = Div255(s.r * s.a), s.g = Div255(s.g * s.a), s.b = Div255(s.b * s.a);
        Rgba d = Unpack(*px);
        if (!alpha) d.a = 255;
        if (blend == SDL_BLENDMODE_ADD) {
            d = {std::min(255u, s.r + d.r), std::min(255u, s.g + d.g), std::min(255u, s.b + d.b), d.a};
        } else {
            const std::uint32_t inv = 255 - s.a;
            d = {s.r + Div255(inv * d.r), s.g + Div255(inv * d.g), s.b + Div255(inv * d.b), s.a + Div255(inv * d.a)};
        }
        *px = Pack(d, alpha);
    });
}

void SurfaceRaster::FillRect(float x, float y, float w, float h, SDL_Color color, SDL_BlendMode blend) {
    auto cut = [](float v) { return static_cast<int>(std::clamp(v, -1e8f, 1e8f)); };
    const int rx = cut(x), ry = cut(y), rw = std::max(cut(w), 1), rh = std::max(cut(h), 1);
    const int x0 = std::max(rx, 0), y0 = std::max(ry, 0);
    const int x1 = std::min<i64>(static_cast<i64>(rx) + rw, width_), y1 = std::min<i64>(static_cast<i64>(ry) + rh, height_);
    if (x1 <= x0 || y1 <= y0) return;
    const Rgba c{color.r, color.g, color.b, color.a};
    const bool alpha = alpha_;
    // SDL fills with the colour premultiplied by its alpha once.
    const Rgba pre = blend == SDL_BLENDMODE_NONE ? c : Rgba{Div255(c.r * c.a), Div255(c.g * c.a), Div255(c.b * c.a), c.a};
    const std::uint32_t inv = 255 - c.a, solid = Pack(c, alpha);
    for (int row = y0; row < y1; ++row) {
        std::uint32_t* px = pixels_ + static_cast<std::ptrdiff_t>(row) * pitch_;
        if (blend == SDL_BLENDMODE_NONE) {
            std::fill(px + x0, px + x1, solid);
            continue;
        }
        for (int col = x0; col < x1; ++col) {
            Rgba d = Unpack(px[col]);
            if (blend == SDL_BLENDMODE_ADD)
                d = {std::min(255u, d.r + pre.r), std::min(255u, d.g + pre.g), std::min(255u, d.b + pre.b), d.a};
            else
                d = {Div255(inv * d.r) + pre.r, Div255(inv * d.g) + pre.g, Div255(inv * d.b) + pre.b, Div255(inv * d.a) + pre.a};
            px[col] = Pack(d, alpha);
        }
    }
}

}  // namespace platform
