#pragma once
// An RGBA8 image with the drawing operations that procedural art is made of. Shapes are
// anti-aliased by their distance to the pixel centre; colours blend with straight alpha.
// Coordinates are pixels, origin top-left, y down; pixel (x, y) covers [x, x+1) x [y, y+1).
#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace platform {

struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba8&) const = default;
};

[[nodiscard]] Rgba8 ToRgba8(Color c);
[[nodiscard]] Color FromRgba8(Rgba8 p);
// A colour from 0xRRGGBB and an alpha.
[[nodiscard]] constexpr Color Hex(std::uint32_t rgb, float alpha = 1) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}
[[nodiscard]] Color Mix(Color a, Color b, float t);
[[nodiscard]] Color WithAlpha(Color c, float alpha);
[[nodiscard]] Color Scaled(Color c, float brightness);

class PixelCanvas {
public:
    PixelCanvas() = default;
    PixelCanvas(int width, int height, Color fill = {0, 0, 0, 0});

    [[nodiscard]] int width() const { return w_; }
    [[nodiscard]] int height() const { return h_; }
    [[nodiscard]] bool empty() const { return w_ == 0 || h_ == 0; }
    // Row-major, width x height.
    [[nodiscard]] const std::vector<Rgba8>& pixels() const { return px_; }
    [[nodiscard]] Rgba8 At(int x, int y) const;
    void Resize(int width, int height, Color fill = {0, 0, 0, 0});

    // Blends `c` over pixel (x, y) with `coverage` (0..1); outside pixels are ignored.
    void Blend(int x, int y, Color c, float coverage = 1);
    void Fill(Color c);
    void FillRect(float x, float y, float w, float h, Color c);
    void FillRoundedRect(float x, float y, float w, float h, float radius, Color c);
    void StrokeRoundedRect(float x, float y, float w, float h, float radius, float lineWidth, Color c);
    void FillEllipse(float cx, float cy, float rx, float ry, Color c);
    void FillCircle(float cx, float cy, float r, Color c) { FillEllipse(cx, cy, r, r, c); }
    void StrokeCircle(float cx, float cy, float r, float lineWidth, Color c);
    // A segment with round caps.
    void Line(Vec2 a, Vec2 b, float lineWidth, Color c);
    void Polyline(const std::vector<Vec2>& points, float lineWidth, Color c);
    // Any simple polygon (even-odd rule), 4x4 samples per pixel.
    void FillPolygon(const std::vector<Vec2>& points, Color c);
    // Rows y0..y1 blend from `top` to `bottom` over the full width.
    void VerticalGradient(float y0, float y1, Color top, Color bottom);
    // A soft halo of `color` around what is drawn so far, `radius` pixels wide, placed beneath it.
    void Glow(float radius, Color color, float strength = 1);
    // Draws `src` with its top-left corner at (x, y), blended.
    void Draw(const PixelCanvas& src, int x, int y);
    // Half the size in each direction (at least 1), each pixel the alpha-weighted mean of four.
    [[nodiscard]] PixelCanvas Downsampled() const;
    // Exactly `width` x `height` (at least 1), bilinear with alpha weighting; for scales within
    // a factor of two of the original (pick the mip level first for more).
    [[nodiscard]] PixelCanvas Resampled(int width, int height) const;

private:
    template <typename Dist>
    void Shade(float x0, float y0, float x1, float y1, Color c, Dist&& signedDistance);

    int w_ = 0, h_ = 0;
    std::vector<Rgba8> px_;
};

}  // namespace platform
