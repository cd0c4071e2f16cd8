#pragma once
// The night city: the looks of the section geometry by tag and their tiles.
#include <string>
#include <vector>

#include "platform/render/pixel_canvas.h"
#include "platform/render/shape_renderer.h"
#include "platform/render/sprite_art.h"

namespace skyswing::art {

// The look of a shape style ("Floor", "Wall", "Ground", "Roof", "Glass", "PassThrough",
// "SectionSpawner", "Anchor"); false for unknown styles.
bool CityShapeStyle(const std::string& style, platform::ShapeStyle& out);
// Paints "tile/..." sprites; false for other names.
bool PaintCitySprite(const std::string& name, platform::PixelCanvas& out);

}  // namespace skyswing::art
