#pragma once
// UI building blocks: anchored rectangles, text labels, images with fill, clickable controls.
// They hold state only; the front end draws them and routes pointer input to them.
#include <functional>
#include <string>

#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace platform {

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;  // screen pixels, y down
    [[nodiscard]] bool Contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    bool operator==(const Rect&) const = default;
};

// A rectangle anchored inside its parent's (or the screen's): anchors are fractions of the
// parent (0,0 top-left .. 1,1 bottom-right); position and size add pixels at the UI scale.
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};  // pivot offset from the anchor point, pixels (y down)
    Vec2 sizeDelta{100, 100};  // size beyond the anchors' span, pixels

    // The rectangle on a screen of the given size, through the parent chain.
    [[nodiscard]] Rect ScreenRect(float screenW, float screenH, float uiScale = 1) const;
};

[[nodiscard]] Rect LayoutRect(const RectTransform& rt, const Rect& parent, float uiScale);

enum class TextAlign { Left, Center, Right };

class Text : public Component {
public:
    std::string text;
    int fontSize = 32;
    Color color{};
    TextAlign align = TextAlign::Center;
    Vec2 offset{};  // pixels; stacked copies sit a few pixels apart
    int sortingOrder = 0;
};

enum class ImageFill { Simple, Radial360 };

class Image : public Component {
public:
    std::string sprite;
    Color color{};
    ImageFill fill = ImageFill::Simple;
    float fillAmount = 1;  // 0..1 of the radial sweep, clockwise from the top
    bool raycastTarget = true;
    int sortingOrder = 0;
};

// A control the pointer can press: click handlers for buttons, down and up for the hold button.
class UIButton : public Component {
public:
    std::function<void()> onClick;
    std::function<void()> onPointerDown;
    std::function<void()> onPointerUp;
    bool interactable = true;
    // Highlighted for keys and controllers; Enter or the A button clicks it.
    bool focused = false;
};

}  // namespace platform

namespace platform {

// Marks a UI element that stands in the world: it is drawn where its object's world position
// appears on screen (score popups, labels that follow a character).
class WorldAnchor : public Component {
public:
    Vec2 screenOffset{};  // pixels at the UI scale
};

}  // namespace platform
