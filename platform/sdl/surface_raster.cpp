#include "platform/sdl/surface_raster.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Calls `span(first, count, w)` for every row's covered run of pixels, `w` the three edge
// values at its first pixel.
template <class Span>
[[gnu::always_inline]] inline void Walk(Edges& e, std::uint32_t* pixels, int pitch, Span&& span) {
    std::uint32_t* line = pixels + static_cast<std::ptrdiff_t>(e.y0) * pitch + e.x0;
    for (int y = 0; y < e.h; ++y, line += pitch) {
        i64 lo = 0, hi = e.w - 1;
        for (int i = 0; i < 3; ++i) {
            const i64 c = e.row[i] + e.bias[i], s = e.stepX[i];
            if (s > 0) lo = std::max(lo, CeilDiv(-c, s));
            else if (s < 0) hi = std::min(hi, FloorDiv(c, -s));
            else if (c < 0) hi = -1;
        }
        if (lo <= hi) {
            const i64 w[3] = {e.row[0] + lo * e.stepX[0], e.row[1] + lo * e.stepX[1], e.row[2] + lo * e.stepX[2]};
            span(line + lo, static_cast<int>(hi - lo + 1), w);
        }
        for (int i = 0; i < 3; ++i) e.row[i] += e.stepY[i];
    }
}

// (n + i k) / d for i = 0, 1, 2, ..., rounded down, without a division per step: what SDL
// divides per pixel, the weights' sums being linear along a row.
class Stepper {
public:
    Stepper(i64 n, i64 k, i64 d) : q_(FloorDiv(n, d)), r_(n - q_ * d), dq_(FloorDiv(k, d)), dr_(k - dq_ * d), d_(d) {}
    [[nodiscard]] i64 value() const { return q_; }
    void Next() {
        // Without a branch: the carry comes at no regular beat, so a guess would often miss.
        q_ += dq_, r_ += dr_;
        const i64 carry = r_ >= d_;
        q_ += carry, r_ -= carry * d_;
    }

private:
    i64 q_, r_, dq_, dr_, d_;
};

// Along a span: the three weights times per-vertex values, divided by the area.
Stepper Interpolate(const i64 w[3], const i64 step[3], i64 v0, i64 v1, i64 v2, i64 area) {
    return Stepper(w[0] * v0 + w[1] * v1 + w[2] * v2, step[0] * v0 + step[1] * v1 + step[2] * v2, area);
}

std::uint32_t Div255(std::uint32_t v) { return v / 255; }

#define SKY_INLINE [[gnu::always_inline]] inline
#define SKY_INLINE_LAMBDA __attribute__((always_inline))

// A vertex-coloured pixel: SDL draws a blended triangle into a cleared scratch surface and
// blits that, with the pixel-alpha blit for BLEND and the generic one for ADD.
template <SDL_BlendMode Blend, bool Alpha>
SKY_INLINE void ShadeFlat(std::uint32_t* px, Rgba s) {
    if constexpr (Blend == SDL_BLENDMODE_NONE) {
        *px = Pack(s, Alpha);
        return;
    }
    if (s.a == 0) return;
    Rgba d = Unpack(*px);
    if constexpr (!Alpha) d.a = 255;
    if constexpr (Blend == SDL_BLENDMODE_ADD) {
        if (s.a < 255) s.r = Div255(s.r * s.a), s.g = Div255(s.g * s.a), s.b = Div255(s.b * s.a);
        d = {std::min(255u, d.r + s.r), std::min(255u, d.g + s.g), std::min(255u, d.b + s.b), d.a};
    } else if (s.a == 255) {
        d = s;
    } else {
        const std::uint32_t inv = 255 - s.a;
        auto mix = [&](std::uint32_t sc, std::uint32_t dc) { return ((sc * s.a) >> 8) + ((dc * inv) >> 8); };
        d = {mix(s.r, d.r), mix(s.g, d.g), mix(s.b, d.b), mix(255, d.a)};
    }
    *px = Pack(d, Alpha);
}

// A texel, already tinted, as SDL's triangle blit puts it down.
template <SDL_BlendMode Blend, bool Alpha>
SKY_INLINE void ShadeTexel(std::uint32_t* px, Rgba s) {
    if constexpr (Blend == SDL_BLENDMODE_NONE) {
        *px = Pack(s, Alpha);
        return;
    }
    if (s.a == 0) return;  // adds nothing and leaves the pixel as it is
    if (Blend == SDL_BLENDMODE_BLEND && s.a == 255) {
        *px = Pack(s, Alpha);
        return;
    }
    if (s.a < 255) s.r = Div255(s.r * s.a), s.g = Div255(s.g * s.a), s.b = Div255(s.b * s.a);
    Rgba d = Unpack(*px);
    if constexpr (!Alpha) d.a = 255;
    if constexpr (Blend == SDL_BLENDMODE_ADD) {
        d = {std::min(255u, s.r + d.r), std::min(255u, s.g + d.g), std::min(255u, s.b + d.b), d.a};
    } else {
        const std::uint32_t inv = 255 - s.a;
        d = {s.r + Div255(inv * d.r), s.g + Div255(inv * d.g), s.b + Div255(inv * d.b), s.a + Div255(inv * d.a)};
    }
    *px = Pack(d, Alpha);
}

// The vertex colours along a span.
struct Colours {
    Stepper r, g, b, a;
    Colours(const i64 w[3], const i64 step[3], const SDL_Color c[3], i64 area)
        : r(Interpolate(w, step, c[0].r, c[1].r, c[2].r, area)),
          g(Interpolate(w, step, c[0].g, c[1].g, c[2].g, area)),
          b(Interpolate(w, step, c[0].b, c[1].b, c[2].b, area)),
          a(Interpolate(w, step, c[0].a, c[1].a, c[2].a, area)) {}
    SKY_INLINE Rgba Next() {
        const Rgba c{static_cast<std::uint32_t>(r.value()), static_cast<std::uint32_t>(g.value()),
                     static_cast<std::uint32_t>(b.value()), static_cast<std::uint32_t>(a.value())};
        r.Next(), g.Next(), b.Next(), a.Next();
        return c;
    }
};

// One triangle's inputs beyond its edges.
struct Paint {
    SDL_Color c[3];
    bool uniform;
    bool sameColour;  // the three colours differ in alpha at most
    const Texels* texels;
    i64 sx[3], sy[3];  // texel corners
    bool modColour, modAlpha;
};

template <SDL_BlendMode Blend, bool Alpha>
void Draw(Edges& e, std::uint32_t* pixels, int pitch, const Paint& p) {
    const Rgba flat{p.c[0].r, p.c[0].g, p.c[0].b, p.c[0].a};
    if (!p.texels) {
        Walk(e, pixels, pitch, [&](std::uint32_t* px, int n, const i64 w[3]) {
            if (p.uniform) {
                for (int i = 0; i < n; ++i) ShadeFlat<Blend, Alpha>(px + i, flat);
                return;
            }
            if (p.sameColour) {
                // Only the alpha fades (a glow's halo): the weights of an equal value sum to it.
                Stepper a = Interpolate(w, e.stepX, p.c[0].a, p.c[1].a, p.c[2].a, e.area);
                Rgba shade = flat;
                for (int i = 0; i < n; ++i, a.Next()) {
                    shade.a = static_cast<std::uint32_t>(a.value());
                    ShadeFlat<Blend, Alpha>(px + i, shade);
                }
                return;
            }
            Colours c(w, e.stepX, p.c, e.area);
            for (int i = 0; i < n; ++i) ShadeFlat<Blend, Alpha>(px + i, c.Next());
        });
        return;
    }
    const Texels& t = *p.texels;
    const i64 maxX = t.width - 1, maxY = t.height - 1;
    Walk(e, pixels, pitch, [&](std::uint32_t* px, int n, const i64 w[3]) {
        Stepper tx = Interpolate(w, e.stepX, p.sx[0], p.sx[1], p.sx[2], e.area);
        Stepper ty = Interpolate(w, e.stepX, p.sy[0], p.sy[1], p.sy[2], e.area);
        auto texel = [&]() SKY_INLINE_LAMBDA {
            const Rgba s = Unpack(t.pixels[std::clamp(ty.value(), i64{0}, maxY) * t.pitch + std::clamp(tx.value(), i64{0}, maxX)]);
            tx.Next(), ty.Next();
            return s;
        };
        auto tint = [&](Rgba s, Rgba m) SKY_INLINE_LAMBDA {
            if (p.modColour) s.r = Div255(s.r * m.r), s.g = Div255(s.g * m.g), s.b = Div255(s.b * m.b);
            if (p.modAlpha) s.a = Div255(s.a * m.a);
            return s;
        };
        if (p.uniform) {
            if (!p.modColour && !p.modAlpha) {
                for (int i = 0; i < n; ++i) ShadeTexel<Blend, Alpha>(px + i, texel());
                return;
            }
            for (int i = 0; i < n; ++i) ShadeTexel<Blend, Alpha>(px + i, tint(texel(), flat));
            return;
        }
        Colours c(w, e.stepX, p.c, e.area);
        for (int i = 0; i < n; ++i) ShadeTexel<Blend, Alpha>(px + i, tint(texel(), c.Next()));
    });
}

// An untinted texel blended as SDL's pixel-alpha blit does.
template <bool Alpha>
SKY_INLINE void CopyBlendedPixel(std::uint32_t p, std::uint32_t* to) {
    const std::uint32_t a = p >> 24;
    if (a == 255) *to = Alpha ? p : p & 0xFFFFFFu;
    else if (a != 0) ShadeFlat<SDL_BLENDMODE_BLEND, Alpha>(to, Unpack(p));
}

#if defined(__SSE2__)
// Four pixels at a time, to the same values as the pixel-at-a-time formulas above: each pixel's
// channels in 16-bit lanes, two pixels a register.
namespace wide {

const __m128i kZero = _mm_setzero_si128();
const __m128i kAlphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));

SKY_INLINE __m128i Lo(__m128i p) { return _mm_unpacklo_epi8(p, kZero); }
SKY_INLINE __m128i Hi(__m128i p) { return _mm_unpackhi_epi8(p, kZero); }
SKY_INLINE __m128i Pack(__m128i lo, __m128i hi) { return _mm_packus_epi16(lo, hi); }
// v / 255, rounded down, for every lane up to 255 * 255.
SKY_INLINE __m128i Div255(__m128i v) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, _mm_set1_epi16(1)), _mm_srli_epi16(v, 8)), 8);
}
// Each pixel's alpha in all four of its lanes.
SKY_INLINE __m128i SpreadAlpha(__m128i v) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}
SKY_INLINE __m128i Select(__m128i mask, __m128i yes, __m128i no) {
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}
template <bool Alpha>
SKY_INLINE __m128i Stored(__m128i p) {
    if constexpr (Alpha) return p;
    return _mm_andnot_si128(kAlphaBits, p);
}

// SDL's pixel-alpha blit: each colour (and the alpha, from 255) mixed as ((s a) >> 8) + ((d (255 - a)) >> 8).
template <bool Alpha>
SKY_INLINE __m128i PixelAlpha(__m128i src, __m128i dst) {
    const __m128i full = _mm_or_si128(src, kAlphaBits);
    auto mix = [&](__m128i s, __m128i d, __m128i a) {
        if constexpr (!Alpha) d = _mm_or_si128(d, _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0));
        return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s, a), 8),
                             _mm_srli_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(255), a)), 8));
    };
    const __m128i mixed = Pack(mix(Lo(full), Lo(dst), SpreadAlpha(Lo(src))), mix(Hi(full), Hi(dst), SpreadAlpha(Hi(src))));
    const __m128i a = _mm_and_si128(src, kAlphaBits);
    const __m128i opaque = _mm_cmpeq_epi32(a, kAlphaBits), clear = _mm_cmpeq_epi32(a, kZero);
    return Select(clear, dst, Stored<Alpha>(Select(opaque, src, mixed)));
}

// SDL's generic blit of tinted texels: each channel times its tint / 255, the colours times the
// alpha / 255, then over (BLEND), added to (ADD) or instead of (NONE) the pixel.
template <SDL_BlendMode Blend, bool Alpha>
SKY_INLINE __m128i Modulated(__m128i src, __m128i dst, __m128i tint) {
    auto tinted = [&](__m128i s) { return Div255(_mm_mullo_epi16(s, tint)); };
    const __m128i lo = tinted(Lo(src)), hi = tinted(Hi(src));
    if constexpr (Blend == SDL_BLENDMODE_NONE) return Stored<Alpha>(Pack(lo, hi));
    // The colours times the alpha; the alpha times 255 / 255 stays.
    const __m128i keepAlpha = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    auto pre = [&](__m128i s) { return Div255(_mm_mullo_epi16(s, _mm_or_si128(SpreadAlpha(s), keepAlpha))); };
    const __m128i preLo = pre(lo), preHi = pre(hi);
    __m128i out;
    if constexpr (Blend == SDL_BLENDMODE_ADD) {
        out = _mm_adds_epu8(_mm_andnot_si128(kAlphaBits, Pack(preLo, preHi)), dst);
    } else {
        auto over = [&](__m128i s, __m128i d, __m128i a) {
            if constexpr (!Alpha) d = _mm_or_si128(d, keepAlpha);
            return _mm_add_epi16(s, Div255(_mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(255), a))));
        };
        out = Pack(over(preLo, Lo(dst), SpreadAlpha(lo)), over(preHi, Hi(dst), SpreadAlpha(hi)));
    }
    const __m128i clear = _mm_cmpeq_epi32(_mm_and_si128(Pack(lo, hi), kAlphaBits), kZero);
    return Select(clear, dst, Stored<Alpha>(out));
}

}  // namespace wide
#endif

// One row of an unscaled copy: SDL's pixel-alpha blit without a tint, its generic one with.
template <SDL_BlendMode Blend, bool Alpha>
void CopyRow(const std::uint32_t* from, std::uint32_t* to, int n, SDL_Color tint) {
    const bool modColour = tint.r != 255 || tint.g != 255 || tint.b != 255, modAlpha = tint.a != 255;
    int i = 0;
    if (!modColour && !modAlpha) {
        if constexpr (Blend == SDL_BLENDMODE_NONE) {
            // A target without alpha ignores the top byte, so the texels go over as they are.
            std::memcpy(to, from, static_cast<std::size_t>(n) * sizeof *to);
            return;
        } else if constexpr (Blend == SDL_BLENDMODE_BLEND) {
#if defined(__SSE2__)
            // Backdrop layers are mostly opaque or clear: four such pixels at a time are a
            // select, and only the others are mixed.
            using namespace wide;
            for (; i + 4 <= n; i += 4) {
                const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
                __m128i* out = reinterpret_cast<__m128i*>(to + i);
                const __m128i a = _mm_and_si128(src, kAlphaBits);
                const __m128i opaque = _mm_cmpeq_epi32(a, kAlphaBits), clear = _mm_cmpeq_epi32(a, kZero);
                if (_mm_movemask_epi8(clear) == 0xFFFF) continue;
                if (_mm_movemask_epi8(_mm_or_si128(opaque, clear)) == 0xFFFF) {
                    _mm_storeu_si128(out, Stored<Alpha>(Select(opaque, src, _mm_loadu_si128(out))));
                    continue;
                }
                _mm_storeu_si128(out, PixelAlpha<Alpha>(src, _mm_loadu_si128(out)));
            }
#endif
            for (; i < n; ++i) CopyBlendedPixel<Alpha>(from[i], to + i);
            return;
        }
    }
#if defined(__SSE2__)
    {
        using namespace wide;
        const __m128i mod = _mm_set_epi16(static_cast<short>(modAlpha ? tint.a : 255), static_cast<short>(modColour ? tint.r : 255),
                                          static_cast<short>(modColour ? tint.g : 255), static_cast<short>(modColour ? tint.b : 255),
                                          static_cast<short>(modAlpha ? tint.a : 255), static_cast<short>(modColour ? tint.r : 255),
                                          static_cast<short>(modColour ? tint.g : 255), static_cast<short>(modColour ? tint.b : 255));
        for (; i + 4 <= n; i += 4) {
            __m128i* out = reinterpret_cast<__m128i*>(to + i);
            const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
            _mm_storeu_si128(out, Modulated<Blend, Alpha>(src, _mm_loadu_si128(out), mod));
        }
    }
#endif
    for (; i < n; ++i) {
        Rgba s = Unpack(from[i]);
        if (modColour) s.r = Div255(s.r * tint.r), s.g = Div255(s.g * tint.g), s.b = Div255(s.b * tint.b);
        if (modAlpha) s.a = Div255(s.a * tint.a);
        ShadeTexel<Blend, Alpha>(to + i, s);
    }
}

template <bool Alpha>
void CopyRowIn(SDL_BlendMode blend, const std::uint32_t* from, std::uint32_t* to, int n, SDL_Color tint) {
    if (blend == SDL_BLENDMODE_NONE) CopyRow<SDL_BLENDMODE_NONE, Alpha>(from, to, n, tint);
    else if (blend == SDL_BLENDMODE_ADD) CopyRow<SDL_BLENDMODE_ADD, Alpha>(from, to, n, tint);
    else CopyRow<SDL_BLENDMODE_BLEND, Alpha>(from, to, n, tint);
}

// Where SDL's bilinear stretch samples along one axis: destination pixel i reads source texel
// `index` and the next one, weighted `frac` of 128, with pixels past either end's centre held at
// the end texel. Positions are 16.16 fixed point, rounded as SDL rounds them.
struct Taps {
    int index, next, frac;
    std::int32_t weights;  // 128 - frac and frac, as two 16-bit lanes
};

class StretchAxis {
public:
    StretchAxis(int source, int shown)
        : step_(static_cast<i64>((static_cast<std::uint32_t>(source) << 16) / static_cast<std::uint32_t>(shown))),
          start_(((step_ * 0x8000 + 0x8000) >> 16) - 0x8000),
          source_(source) {}
    [[nodiscard]] Taps At(int i) const {
        const i64 fp = start_ + i * step_;
        if (fp < 0) return Make(0, 0, 0);
        const int index = static_cast<int>(fp >> 16);
        if (index > source_ - 2) return Make(source_ - 1, source_ - 1, 0);
        return Make(index, index + 1, static_cast<int>((fp >> 9) & 127));
    }

private:
    static Taps Make(int index, int next, int frac) {
        return {index, next, frac, static_cast<std::int32_t>((static_cast<std::uint32_t>(frac) << 16) | static_cast<std::uint32_t>(128 - frac))};
    }
    i64 step_, start_;
    int source_;
};

// SDL's stretch mixes rows first and then columns, in weights of 128, and rounds down once at
// the end. The rows' mix of source columns first to last: four 16-bit channels a texel.
void MixRows(const std::uint32_t* upper, const std::uint32_t* lower, int first, int last, int frac, std::uint16_t* out) {
    int c = first;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i wu = _mm_set1_epi16(static_cast<short>(128 - frac)), wl = _mm_set1_epi16(static_cast<short>(frac));
    auto mix = [&](__m128i u, __m128i l) {
        return _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(u, zero), wu), _mm_mullo_epi16(_mm_unpacklo_epi8(l, zero), wl));
    };
    for (; c + 1 <= last; c += 2)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * c),
                         mix(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(upper + c)),
                             _mm_loadl_epi64(reinterpret_cast<const __m128i*>(lower + c))));
    if (c == last)
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 4 * c),
                         mix(_mm_cvtsi32_si128(static_cast<int>(upper[c])), _mm_cvtsi32_si128(static_cast<int>(lower[c]))));
#else
    for (; c <= last; ++c)
        for (int k = 0; k < 4; ++k)
            out[4 * c + k] = static_cast<std::uint16_t>(((upper[c] >> (8 * k)) & 0xFF) * (128 - frac) + ((lower[c] >> (8 * k)) & 0xFF) * frac);
#endif
}

// One row of the stretch from the mixed rows: each pixel's two columns mixed, over 128 * 128.
void MixColumns(const std::uint16_t* mixed, const Taps* columns, int n, std::uint32_t* out) {
    int i = 0;
#if defined(__SSE2__)
    auto pixel = [&](const Taps& t) {
        const __m128i pair = _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(mixed + 4 * t.index)),
                                                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(mixed + 4 * t.next)));
        return _mm_srli_epi32(_mm_madd_epi16(pair, _mm_set1_epi32(t.weights)), 14);
    };
    for (; i + 2 <= n; i += 2) {
        const __m128i two = _mm_packs_epi32(pixel(columns[i]), pixel(columns[i + 1]));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(two, two));
    }
    if (i < n) {
        const __m128i one = _mm_packs_epi32(pixel(columns[i]), pixel(columns[i]));
        out[i] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(one, one)));
    }
#else
    for (; i < n; ++i) {
        const Taps& t = columns[i];
        std::uint32_t p = 0;
        for (int k = 0; k < 4; ++k)
            p |= static_cast<std::uint32_t>((mixed[4 * t.index + k] * (128 - t.frac) + mixed[4 * t.next + k] * t.frac) >> 14) << (8 * k);
        out[i] = p;
    }
#endif
}

template <bool Alpha>
void DrawIn(SDL_BlendMode blend, Edges& e, std::uint32_t* pixels, int pitch, const Paint& p) {
    if (blend == SDL_BLENDMODE_NONE) Draw<SDL_BLENDMODE_NONE, Alpha>(e, pixels, pitch, p);
    else if (blend == SDL_BLENDMODE_ADD) Draw<SDL_BLENDMODE_ADD, Alpha>(e, pixels, pitch, p);
    else Draw<SDL_BLENDMODE_BLEND, Alpha>(e, pixels, pitch, p);
}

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
    Paint p{{va.color, vb.color, vc.color}, true, true, texels, {}, {}, false, false};
    auto sameColour = [](SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
    p.sameColour = sameColour(p.c[0], p.c[1]) && sameColour(p.c[1], p.c[2]);
    p.uniform = p.sameColour && p.c[0].a == p.c[1].a && p.c[1].a == p.c[2].a;
    if (texels) {
        // Texel corners as SDL takes them: whole texels, the largest pulled in by one.
        const SDL_Vertex* v[3] = {&va, &vb, &vc};
        for (int i = 0; i < 3; ++i) {
            p.sx[i] = static_cast<int>(std::clamp(v[i]->tex_coord.x * static_cast<float>(texels->width), -1e8f, 1e8f));
            p.sy[i] = static_cast<int>(std::clamp(v[i]->tex_coord.y * static_cast<float>(texels->height), -1e8f, 1e8f));
        }
        auto pullIn = [](i64* s) {
            const i64 lo = std::min({s[0], s[1], s[2]}), hi = std::max({s[0], s[1], s[2]});
            if (hi > lo)
                for (int i = 0; i < 3; ++i)
                    if (s[i] == hi) --s[i];
        };
        pullIn(p.sx), pullIn(p.sy);
        for (const SDL_Color& c : p.c) {
            p.modColour = p.modColour || c.r != 255 || c.g != 255 || c.b != 255;
            p.modAlpha = p.modAlpha || c.a != 255;
        }
    }
    if (alpha_) DrawIn<true>(blend, e, pixels_, pitch_, p);
    else DrawIn<false>(blend, e, pixels_, pitch_, p);
}

void SurfaceRaster::Copy(const Texels& texels, SDL_Rect from, int x, int y, SDL_Color tint, SDL_BlendMode blend) {
    // Cut to the texture, then to the target, moving the other side along.
    if (from.x < 0) from.w += from.x, x -= from.x, from.x = 0;
    if (from.y < 0) from.h += from.y, y -= from.y, from.y = 0;
    from.w = std::min(from.w, texels.width - from.x), from.h = std::min(from.h, texels.height - from.y);
    if (x < 0) from.w += x, from.x -= x, x = 0;
    if (y < 0) from.h += y, from.y -= y, y = 0;
    from.w = std::min(from.w, width_ - x), from.h = std::min(from.h, height_ - y);
    if (from.w <= 0 || from.h <= 0) return;
    for (int row = 0; row < from.h; ++row) {
        const std::uint32_t* src = texels.pixels + static_cast<std::ptrdiff_t>(from.y + row) * texels.pitch + from.x;
        std::uint32_t* dst = pixels_ + static_cast<std::ptrdiff_t>(y + row) * pitch_ + x;
        if (alpha_) CopyRowIn<true>(blend, src, dst, from.w, tint);
        else CopyRowIn<false>(blend, src, dst, from.w, tint);
    }
}

bool SurfaceRaster::CutToTexture(const Texels& texels, SDL_Rect& from) {
    const int fx1 = std::min(from.x + from.w, texels.width), fy1 = std::min(from.y + from.h, texels.height);
    from.x = std::max(from.x, 0), from.y = std::max(from.y, 0);
    from.w = fx1 - from.x, from.h = fy1 - from.y;
    return from.w > 0 && from.h > 0;
}

namespace {

// SDL's stretch of `from` over w x h, columns [x0, x1) of it, a row at a time.
class Stretcher {
public:
    Stretcher(const Texels& texels, SDL_Rect from, int w, int h, int x0, int x1, bool mirrored)
        : texels_(texels), down_(from.h, h), n_(x1 - x0) {
        // Kept from call to call, so a frame's copies allocate nothing once they have run.
        thread_local std::vector<Taps> columns;
        thread_local std::vector<std::uint16_t> mixed;
        columns.resize(static_cast<std::size_t>(n_)), mixed.resize(static_cast<std::size_t>(from.w) * 4);
        columns_ = columns.data(), mixed_ = mixed.data();
        const StretchAxis across(from.w, w);
        for (int i = 0; i < n_; ++i) columns_[i] = across.At(mirrored ? w - 1 - (x0 + i) : x0 + i);
        first_ = std::min(columns_[0].index, columns_[n_ - 1].index);
        last_ = std::max(columns_[0].next, columns_[n_ - 1].next);
        origin_ = texels.pixels + static_cast<std::ptrdiff_t>(from.y) * texels.pitch + from.x;
    }
    void Row(int y, std::uint32_t* out) const {
        const Taps r = down_.At(y);
        MixRows(origin_ + static_cast<std::ptrdiff_t>(r.index) * texels_.pitch, origin_ + static_cast<std::ptrdiff_t>(r.next) * texels_.pitch,
                first_, last_, r.frac, mixed_);
        MixColumns(mixed_, columns_, n_, out);
    }

private:
    const Texels& texels_;
    StretchAxis down_;
    int n_, first_ = 0, last_ = 0;
    Taps* columns_ = nullptr;
    std::uint16_t* mixed_ = nullptr;
    const std::uint32_t* origin_ = nullptr;
};

}  // namespace

bool SurfaceRaster::Stretch(const Texels& texels, SDL_Rect from, int w, int h, bool mirrored, std::uint32_t* out) {
    if (!CutToTexture(texels, from) || w <= 0 || h <= 0) return false;
    const Stretcher stretch(texels, from, w, h, 0, w, mirrored);
    for (int y = 0; y < h; ++y) stretch.Row(y, out + static_cast<std::ptrdiff_t>(y) * w);
    return true;
}

void SurfaceRaster::CopyScaled(const Texels& texels, SDL_Rect from, SDL_Rect to, SDL_Color tint, SDL_BlendMode blend,
                               bool mirrored) {
    if (!CutToTexture(texels, from) || to.w <= 0 || to.h <= 0) return;
    if (from.w == to.w && from.h == to.h && !mirrored) {
        Copy(texels, from, to.x, to.y, tint, blend);
        return;
    }
    const int x0 = std::max(to.x, 0), y0 = std::max(to.y, 0);
    const int x1 = static_cast<int>(std::min<i64>(static_cast<i64>(to.x) + to.w, width_));
    const int y1 = static_cast<int>(std::min<i64>(static_cast<i64>(to.y) + to.h, height_));
    if (x1 <= x0 || y1 <= y0) return;
    thread_local std::vector<std::uint32_t> row;
    const int n = x1 - x0;
    row.resize(static_cast<std::size_t>(n));
    const Stretcher stretch(texels, from, to.w, to.h, x0 - to.x, x1 - to.x, mirrored);
    for (int y = y0; y < y1; ++y) {
        stretch.Row(y - to.y, row.data());
        std::uint32_t* dst = pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_ + x0;
        if (alpha_) CopyRowIn<true>(blend, row.data(), dst, n, tint);
        else CopyRowIn<false>(blend, row.data(), dst, n, tint);
    }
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
