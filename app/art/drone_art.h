#pragma once
// Drones and what breaks: the drone, its sight cone and pieces, the kill flash, glass shards,
// and the slipstream's particle.
#include <string>
#include <vector>

#include "platform/render/pixel_canvas.h"

namespace skyswing::art {

// Paints "drone", "drone/...", "fx/..." and "glass/..."; false otherwise.
bool PaintDroneSprite(const std::string& name, platform::PixelCanvas& out);
[[nodiscard]] std::vector<std::string> DroneSprites();

}  // namespace skyswing::art
