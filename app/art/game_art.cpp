/*
 * Joins the separate painters and style sources into one of each and registers them with the
 * platform. After Install, a sprite name goes through PaintGameSprite and a style name through the
 * resolver, each asking its sources in turn until one accepts.
 */
#include "app/art/game_art.h"

#include "app/art/character_art.h"
#include "app/art/city_art.h"
#include "app/art/city_art_backdrop.h"
#include "app/art/contrast_art.h"
#include "app/art/drone_art.h"
#include "app/art/ui_art.h"
#include "platform/render/shape_renderer.h"
#include "platform/render/sprite_art.h"
#include "scene/backdrop_builder.h"

namespace skyswing::art {

// Stops at the first painter that returns true. "tile/anchor_hc" gets past the city painter, which
// compares whole names, and reaches the contrast one.
bool PaintGameSprite(const std::string& name, platform::PixelCanvas& out) {
    return PaintUiSprite(name, out) || PaintDroneSprite(name, out) || PaintCitySprite(name, out) ||
           PaintBackdropSprite(name, out) || PaintCharacterSprite(name, out) || PaintContrastSprite(name, out);
}

std::vector<std::string> AllGameSprites() {
    std::vector<std::string> names{
        "reticle/regular", "reticle/swinging", "rope", "coin", "popup/back", "ui/x1", "ui/x2", "ui/x3",
        "ui/x4", "ui/ring", "ui/coin", "ui/panel", "shop/box_locked", "shop/box_owned", "shop/box_selected", "ui/button", "ui/hold", "ui/pause", "ui/play", "ui/music",
        "ui/music_off", "ui/sfx", "ui/sfx_off", "ui/logo", "tile/wall", "tile/floor", "tile/ground", "tile/roof",
        "tile/glass", "tile/passthrough", "tile/anchor", "tile/hook", "tile/anchor_hc", "tile/hook_hc", "reticle/regular_hc", "reticle/swinging_hc"};
    for (const std::string& name : DroneSprites()) names.push_back(name);
    for (const std::string& name : BackdropSpriteNames()) names.push_back(name);
    // Each outfit adds 18 names: one icon, three part icons and fourteen body parts, so 234 for
    // the thirteen.
    for (const char* label : kOutfitLabels) {
        names.push_back(OutfitIconSprite(label));
        for (const char* part : {"Head", "Body", "Legs"}) names.push_back(PartIconSprite(part, label));
        for (const BodyPart& part : kBodyParts) names.push_back(PartSprite(part.category, label));
    }
    return names;
}

// Calls after the first do nothing, so a painter or resolver set later is not overwritten.
void Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    platform::SpriteArt::SetPainter(PaintGameSprite);
    platform::ShapeStyles::SetResolver([](const std::string& style, platform::ShapeStyle& out) {
        return ContrastShapeStyle(style, out) || CityShapeStyle(style, out);
    });
}

}  // namespace skyswing::art
