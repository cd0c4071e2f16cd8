#pragma once
// The night city: the looks of the section geometry by tag, their tiles, and the sky with its
// parallax skyline behind everything.
#include <string>
#include <vector>

#include "platform/render/pixel_canvas.h"
#include "platform/render/shape_renderer.h"
#include "platform/render/sprite_art.h"

namespace skyswing::art {

// The look of a shape style ("Floor", "Wall", "Ground", "Roof", "Glass", "PassThrough",
// "SectionSpawner", "Anchor"); false for unknown styles.
bool CityShapeStyle(const std::string& style, platform::ShapeStyle& out);
// Paints "tile/..." and "bg/..." sprites; false for other names.
bool PaintCitySprite(const std::string& name, platform::PixelCanvas& out);
void CityBackdrop(const platform::BackdropView& view, std::vector<platform::BackdropQuad>& out);

}  // namespace skyswing::art
