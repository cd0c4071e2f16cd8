#pragma once
// Drawing helpers of the game's art: masks, neon tubes, a stroke lettering for wordmarks and a
// repeatable hash for scattering windows and stars.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/pixel_canvas.h"

namespace skyswing::art {

using platform::Color;
using platform::PixelCanvas;
using platform::Vec2;

// A repeatable pseudo-random number in [0, 1) for integer coordinates.
[[nodiscard]] float Hash01(int a, int b = 0, int c = 0);

// Keeps `paint` only where `mask` is drawn (alpha multiplied), then draws it over `out`.
void DrawMasked(PixelCanvas& out, const PixelCanvas& paint, const PixelCanvas& mask);

// A neon tube along a path: a wide soft halo, the coloured tube and a white-hot core.
void NeonPath(PixelCanvas& out, const std::vector<Vec2>& path, float width, Color color);

// Capital letters (and digits) as tube paths in a unit box, y down; unknown characters are
// blank. Returns the paths of `text` laid out from (x, y), each glyph `h` tall.
[[nodiscard]] std::vector<std::vector<Vec2>> LetterPaths(const std::string& text, float x, float y, float h,
                                                         float spacing);
[[nodiscard]] float LettersWidth(const std::string& text, float h, float spacing);

}  // namespace skyswing::art
