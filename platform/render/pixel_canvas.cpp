/*
 * Draws anti-aliased shapes, gradients and glows into a pixel buffer and makes scaled copies of
 * it. Rounded shapes and lines hand Shade a bounding box and a signed distance function, negative
 * inside the shape, and Shade turns the distance at each pixel centre into coverage. Plain
 * rectangles and polygons work out coverage from area or samples instead. Blend then mixes the
 * colour into one pixel, ignoring positions outside the canvas. The scaled copies weight colours
 * by alpha so that transparent pixels do not tint their neighbours.
 */
#include "platform/render/pixel_canvas.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Rounds to nearest, so 0.5 becomes 127.5 and then 128; a bare cast would cut the fraction off and
// darken the result.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f)); }

// A ramp one pixel wide centred on the edge: distance -0.5 gives 1, 0 gives 0.5 and 0.5 gives 0.
float Coverage(float signedDistance) { return Clamp01(0.5f - signedDistance); }

// Projects p onto the segment and clamps to its ends, which makes line caps round. For a = (0, 0),
// b = (10, 0) and p = (13, 4), t is cut from 1.3 to 1 and the distance is 5. A segment of zero
// length measures to a.
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a, ap = p - a;
    const float len2 = ab.SqrLength();
    const float t = len2 > 0 ? Clamp01((ap.x * ab.x + ap.y * ab.y) / len2) : 0.0f;
    return (ap - ab * t).Length();
}

// Measures from an inner box shrunk by the radius, then takes the radius off. With half = (10, 5),
// radius 2 and p 13 to the right of the centre, qx is 5, qy is -3 and the distance is 3. Capping
// the radius at the smaller half keeps the inner box from turning inside out.
float RoundedBoxDistance(Vec2 p, Vec2 centre, Vec2 half, float radius) {
    radius = std::min({radius, half.x, half.y});
    const float qx = std::abs(p.x - centre.x) - half.x + radius, qy = std::abs(p.y - centre.y) - half.y + radius;
    const float outside = Vec2{std::max(qx, 0.0f), std::max(qy, 0.0f)}.Length();
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Three passes of a running box filter approximate a Gaussian.
void BoxBlur(std::vector<float>& v, int w, int h, int radius) {
    if (radius <= 0) return;
    std::vector<float> tmp(v.size());
    // Samples lie `step` apart within a line and line starts `stride` apart, so one routine serves
    // rows and columns. The window sum slides by adding one sample and dropping another; past the
    // ends the edge sample repeats.
    auto pass = [&](std::vector<float>& src, std::vector<float>& dst, int len, int lines, int stride, int step) {
        const float norm = 1.0f / static_cast<float>(2 * radius + 1);
        for (int l = 0; l < lines; ++l) {
            const int base = l * stride;
            float sum = 0;
            for (int i = -radius; i <= radius; ++i) sum += src[base + std::clamp(i, 0, len - 1) * step];
            for (int i = 0; i < len; ++i) {
                dst[base + i * step] = sum * norm;
                sum += src[base + std::min(i + radius + 1, len - 1) * step] - src[base + std::max(i - radius, 0) * step];
            }
        }
    };
    // Each round goes across into tmp and down back into v, so the result ends up in v.
    for (int k = 0; k < 3; ++k) {
        pass(v, tmp, w, h, w, 1);
        pass(tmp, v, h, w, 1, w);
    }
}

}  // namespace

Rgba8 ToRgba8(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }
Color FromRgba8(Rgba8 p) { return {p.r / 255.0f, p.g / 255.0f, p.b / 255.0f, p.a / 255.0f}; }
Color Mix(Color a, Color b, float t) {
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Color WithAlpha(Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }
Color Scaled(Color c, float k) { return {Clamp01(c.r * k), Clamp01(c.g * k), Clamp01(c.b * k), c.a}; }

PixelCanvas::PixelCanvas(int width, int height, Color fill) { Resize(width, height, fill); }

void PixelCanvas::Resize(int width, int height, Color fill) {
    w_ = std::max(0, width);
    h_ = std::max(0, height);
    px_.assign(static_cast<std::size_t>(w_) * static_cast<std::size_t>(h_), ToRgba8(fill));
}

Rgba8 PixelCanvas::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return {};
    return px_[static_cast<std::size_t>(y) * w_ + x];
}

// Source-over with straight alpha: the weighted colours are divided by the resulting alpha oa.
// Half-transparent white over opaque black gives grey 128 with alpha 255, while over an empty
// pixel it stays white with alpha 128.
void PixelCanvas::Blend(int x, int y, Color c, float coverage) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    const float sa = Clamp01(c.a * coverage);
    // Leaving here also keeps oa above zero for the division.
    if (sa <= 0) return;
    Rgba8& d = px_[static_cast<std::size_t>(y) * w_ + x];
    const float da = d.a / 255.0f;
    const float oa = sa + da * (1 - sa);
    auto channel = [&](float s, std::uint8_t dc) { return (s * sa + dc / 255.0f * da * (1 - sa)) / oa; };
    d = ToRgba8({channel(c.r, d.r), channel(c.g, d.g), channel(c.b, d.b), oa});
}

void PixelCanvas::Fill(Color c) { std::fill(px_.begin(), px_.end(), ToRgba8(c)); }

template <typename Dist>
void PixelCanvas::Shade(float x0, float y0, float x1, float y1, Color c, Dist&& signedDistance) {
    // One pixel of margin on each side leaves room for the soft edge.
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0 - 1))), iy0 = std::max(0, static_cast<int>(std::floor(y0 - 1)));
    const int ix1 = std::min(w_, static_cast<int>(std::ceil(x1 + 1))), iy1 = std::min(h_, static_cast<int>(std::ceil(y1 + 1)));
    for (int y = iy0; y < iy1; ++y)
        for (int x = ix0; x < ix1; ++x) {
            const float cov = Coverage(signedDistance(Vec2{x + 0.5f, y + 0.5f}));
            if (cov > 0) Blend(x, y, c, cov);
        }
}

void PixelCanvas::FillRect(float x, float y, float w, float h, Color c) {
    // Exact area coverage, so that abutting rectangles leave no seams.
    const int ix0 = std::max(0, static_cast<int>(std::floor(x))), iy0 = std::max(0, static_cast<int>(std::floor(y)));
    const int ix1 = std::min(w_, static_cast<int>(std::ceil(x + w))), iy1 = std::min(h_, static_cast<int>(std::ceil(y + h)));
    for (int py = iy0; py < iy1; ++py) {
        // Height of the overlap between the rectangle and this row; cx is the same for the column.
        // With x = 0.25 and w = 1.5, pixels 0 and 1 each get a width of 0.75.
        const float cy = std::min(y + h, py + 1.0f) - std::max(y, static_cast<float>(py));
        for (int px = ix0; px < ix1; ++px) {
            const float cx = std::min(x + w, px + 1.0f) - std::max(x, static_cast<float>(px));
            Blend(px, py, c, cx * cy);
        }
    }
}

void PixelCanvas::FillRoundedRect(float x, float y, float w, float h, float radius, Color c) {
    const Vec2 centre{x + w / 2, y + h / 2}, half{w / 2, h / 2};
    Shade(x, y, x + w, y + h, c, [&](Vec2 p) { return RoundedBoxDistance(p, centre, half, radius); });
}

// The absolute distance turns the filled shape into a band centred on the outline, half the line
// width on either side.
void PixelCanvas::StrokeRoundedRect(float x, float y, float w, float h, float radius, float lineWidth, Color c) {
    const Vec2 centre{x + w / 2, y + h / 2}, half{w / 2, h / 2};
    Shade(x - lineWidth, y - lineWidth, x + w + lineWidth, y + h + lineWidth, c,
          [&](Vec2 p) { return std::abs(RoundedBoxDistance(p, centre, half, radius)) - lineWidth / 2; });
}

void PixelCanvas::FillEllipse(float cx, float cy, float rx, float ry, Color c) {
    if (rx <= 0 || ry <= 0) return;
    // Scales the unit-circle distance back to pixels, exact for a circle but short along an
    // ellipse's longer axis. With rx = 20 and ry = 10, a point 2 pixels beyond the right end
    // measures 1, so the edge is softer there.
    const float k = std::min(rx, ry);
    Shade(cx - rx, cy - ry, cx + rx, cy + ry, c, [&](Vec2 p) {
        const Vec2 q{(p.x - cx) / rx, (p.y - cy) / ry};
        return (q.Length() - 1) * k;
    });
}

void PixelCanvas::StrokeCircle(float cx, float cy, float r, float lineWidth, Color c) {
    const float e = r + lineWidth;
    Shade(cx - e, cy - e, cx + e, cy + e, c,
          [&](Vec2 p) { return std::abs((p - Vec2{cx, cy}).Length() - r) - lineWidth / 2; });
}

void PixelCanvas::Line(Vec2 a, Vec2 b, float lineWidth, Color c) {
    const float e = lineWidth / 2;
    Shade(std::min(a.x, b.x) - e, std::min(a.y, b.y) - e, std::max(a.x, b.x) + e, std::max(a.y, b.y) + e, c,
          [&](Vec2 p) { return SegmentDistance(p, a, b) - e; });
}

void PixelCanvas::Polyline(const std::vector<Vec2>& points, float lineWidth, Color c) {
    if (points.size() < 2) return;
    float x0 = points[0].x, y0 = points[0].y, x1 = x0, y1 = y0;
    for (Vec2 p : points) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    const float e = lineWidth / 2;
    // One pass over the joined path, so overlapping joints are not blended twice.
    Shade(x0 - e, y0 - e, x1 + e, y1 + e, c, [&](Vec2 p) {
        float d = SegmentDistance(p, points[0], points[1]);
        for (std::size_t i = 2; i < points.size(); ++i) d = std::min(d, SegmentDistance(p, points[i - 1], points[i]));
        return d - e;
    });
}

void PixelCanvas::FillPolygon(const std::vector<Vec2>& pts, Color c) {
    if (pts.size() < 3) return;
    float x0 = pts[0].x, y0 = pts[0].y, x1 = x0, y1 = y0;
    for (Vec2 p : pts) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    // Flips on each edge crossed to the right of the point. Comparing both ends with > counts a
    // shared corner properly and skips horizontal edges, which would divide by zero.
    auto inside = [&](float px, float py) {
        bool in = false;
        for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            if ((pts[i].y > py) != (pts[j].y > py) &&
                px < (pts[j].x - pts[i].x) * (py - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
                in = !in;
        }
        return in;
    };
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0))), iy0 = std::max(0, static_cast<int>(std::floor(y0)));
    const int ix1 = std::min(w_, static_cast<int>(std::ceil(x1))), iy1 = std::min(h_, static_cast<int>(std::ceil(y1)));
    for (int y = iy0; y < iy1; ++y)
        for (int x = ix0; x < ix1; ++x) {
            // Samples sit at 0.125, 0.375, 0.625 and 0.875 on each axis; 8 hits give coverage 0.5.
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) hits += inside(x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4);
            if (hits) Blend(x, y, c, hits / 16.0f);
        }
}

void PixelCanvas::VerticalGradient(float y0, float y1, Color top, Color bottom) {
    const int iy0 = std::max(0, static_cast<int>(std::floor(y0))), iy1 = std::min(h_, static_cast<int>(std::ceil(y1)));
    const float span = std::max(1e-3f, y1 - y0);
    for (int y = iy0; y < iy1; ++y) {
        // Taken at the row centre: for y0 = 0 and y1 = 4 the rows mix at 0.125, 0.375, 0.625 and
        // 0.875.
        const Color c = Mix(top, bottom, (y + 0.5f - y0) / span);
        for (int x = 0; x < w_; ++x) Blend(x, y, c);
    }
}

void PixelCanvas::Glow(float radius, Color color, float strength) {
    if (empty() || radius <= 0) return;
    std::vector<float> alpha(px_.size());
    for (std::size_t i = 0; i < px_.size(); ++i) alpha[i] = px_[i].a / 255.0f;
    BoxBlur(alpha, w_, h_, std::max(1, static_cast<int>(radius / 2)));
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * w_ + x;
            const float a = Clamp01(alpha[i] * strength) * color.a;
            if (a <= 0) continue;
            // Beneath: the halo shows only where the drawing is not opaque.
            const Rgba8 top = px_[i];
            // The halo replaces the pixel and the old pixel is blended back over it, so opaque
            // ones come out unchanged.
            px_[i] = ToRgba8(WithAlpha(color, a));
            Blend(x, y, FromRgba8(top));
        }
}

void PixelCanvas::Draw(const PixelCanvas& src, int x, int y) {
    for (int sy = 0; sy < src.h_; ++sy)
        for (int sx = 0; sx < src.w_; ++sx) Blend(x + sx, y + sy, FromRgba8(src.At(sx, sy)));
}

PixelCanvas PixelCanvas::Downsampled() const {
    PixelCanvas out(std::max(1, w_ / 2), std::max(1, h_ / 2));
    for (int y = 0; y < out.h_; ++y)
        for (int x = 0; x < out.w_; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            // The low bit of k picks the column of the 2x2 block and the high bit the row; a side
            // of 1 is read twice.
            for (int k = 0; k < 4; ++k) {
                const Rgba8 p = At(std::min(w_ - 1, 2 * x + (k & 1)), std::min(h_ - 1, 2 * y + (k >> 1)));
                const float pa = p.a / 255.0f;
                // Weighting by alpha keeps the hue: one opaque red pixel and three empty ones give
                // full red at alpha 0.25, not dark red.
                r += p.r * pa, g += p.g * pa, b += p.b * pa, a += pa;
            }
            out.px_[static_cast<std::size_t>(y) * out.w_ + x] =
                a > 0 ? ToRgba8({r / a / 255.0f, g / a / 255.0f, b / a / 255.0f, a / 4}) : Rgba8{};
        }
    return out;
}

PixelCanvas PixelCanvas::Resampled(int width, int height) const {
    PixelCanvas out(std::max(1, width), std::max(1, height));
    if (empty()) return out;
    const float sx = static_cast<float>(w_) / out.w_, sy = static_cast<float>(h_) / out.h_;
    for (int y = 0; y < out.h_; ++y) {
        // Maps pixel centres to pixel centres, held within the image. Shrinking 4 rows to 2, row 0
        // lands on 0.5, an even mix of source rows 0 and 1.
        const float fy = std::clamp((y + 0.5f) * sy - 0.5f, 0.0f, static_cast<float>(h_ - 1));
        const int y0 = static_cast<int>(fy), y1 = std::min(h_ - 1, y0 + 1);
        const float ty = fy - static_cast<float>(y0);
        for (int x = 0; x < out.w_; ++x) {
            const float fx = std::clamp((x + 0.5f) * sx - 0.5f, 0.0f, static_cast<float>(w_ - 1));
            const int x0 = static_cast<int>(fx), x1 = std::min(w_ - 1, x0 + 1);
            const float tx = fx - static_cast<float>(x0);
            float r = 0, g = 0, b = 0, a = 0;
            // The four weights add up to 1, so the sum a is already the new alpha and only the
            // colours are divided by it.
            const auto take = [&](int px, int py, float weight) {
                const Rgba8 p = At(px, py);
                const float pa = p.a / 255.0f * weight;
                r += p.r * pa, g += p.g * pa, b += p.b * pa, a += pa;
            };
            take(x0, y0, (1 - tx) * (1 - ty));
            take(x1, y0, tx * (1 - ty));
            take(x0, y1, (1 - tx) * ty);
            take(x1, y1, tx * ty);
            out.px_[static_cast<std::size_t>(y) * out.w_ + x] =
                a > 0 ? ToRgba8({r / a / 255.0f, g / a / 255.0f, b / a / 255.0f, a}) : Rgba8{};
        }
    }
    return out;
}

}  // namespace platform
