#pragma once
// Small helpers that make UI objects: anchored rectangles, stacked labels, images, controls.
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/handle.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui_components.h"
#include "scene/palette.h"

namespace skyswing::ui {

// The label colours of the HUD, from the game's palette.
inline constexpr platform::Color kWhite = palette::kWhite;
inline constexpr platform::Color kBlue = palette::kCyan;
inline constexpr platform::Color kPink = palette::kMagenta;
inline constexpr platform::Color kPurple = palette::kPurple;
inline constexpr platform::Color kGreen = palette::kGreen;

// The colour a copy's name ends in ("White", "Blue", ...); white for any other name.
platform::Color ColourNamed(const std::string& name);

struct Place {
    platform::Vec2 anchor{0.5f, 0.5f};  // fraction of the parent, (0,0) top-left
    platform::Vec2 position{};          // pixels from the anchor at 1280x720
    platform::Vec2 size{100, 100};
};

platform::GameObject& Panel(platform::Scene& s, platform::GameObject* parent, const std::string& name, Place place);
platform::GameObject& FullScreen(platform::Scene& s, platform::GameObject* parent, const std::string& name);
platform::Image& AddImage(platform::GameObject& o, const std::string& sprite, platform::Color color = kWhite,
                          int order = 0);
platform::Text& Label(platform::Scene& s, platform::GameObject* parent, const std::string& name, Place place,
                      int fontSize, platform::Color color, const std::string& text, int order = 10);
// The same label as colour copies a few pixels apart, in the order given; the names end in the
// colour names.
std::vector<platform::Text*> Stacked(platform::Scene& s, platform::GameObject* parent, const std::string& name,
                                     Place place, int fontSize, const std::vector<std::string>& colours,
                                     const std::string& text, int order = 10);
platform::UIButton& Control(platform::Scene& s, platform::GameObject* parent, const std::string& name, Place place,
                            const std::string& sprite, const std::string& caption, std::function<void()> onClick,
                            int order = 80);

// A small label in the control's corner naming what to press for it on the device used last.
void Hint(platform::Scene& s, platform::UIButton& control, const std::string& keyboard, const std::string& gamepad);

}  // namespace skyswing::ui
