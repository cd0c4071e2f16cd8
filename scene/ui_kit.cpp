/*
 * Creates the UI objects that the screen builders are put together from. Panel is the base: Label
 * and Control place their object through it, and Stacked and Hint go through Label. Drawing depth
 * is passed as a sorting order, and composite pieces take the orders just above the one they are
 * given. Images ignore presses unless the caller, or Control, turns that on.
 */
#include "scene/ui_kit.h"

#include <map>

#include "platform/scene/game_object.h"
#include "platform/ui/input_hint.h"

namespace skyswing::ui {

using platform::Color;
using platform::GameObject;

// The map is built once, on the first call, and shared afterwards.
Color ColourNamed(const std::string& name) {
    static const std::map<std::string, Color> colours{
        {"White", kWhite}, {"Blue", kBlue}, {"Pink", kPink}, {"Purple", kPurple}, {"Green", kGreen}};
    auto it = colours.find(name);
    return it == colours.end() ? kWhite : it->second;
}

// The anchor doubles as the pivot, so a position is the distance between matching points of child
// and parent: anchor {1, 0} with x = -40 puts the right edge 40 pixels inside the parent's right
// edge.
GameObject& Panel(platform::Scene& s, GameObject* parent, const std::string& name, Place place) {
    auto& o = s.CreateObject(name, parent);
    auto& rt = o.AddComponent<platform::RectTransform>();
    rt.anchorMin = rt.anchorMax = place.anchor;
    rt.pivot = place.anchor;
    rt.anchoredPosition = place.position;
    rt.sizeDelta = place.size;
    return o;
}

// Anchors at opposite corners with a zero size delta make the rectangle follow its parent's size.
GameObject& FullScreen(platform::Scene& s, GameObject* parent, const std::string& name) {
    auto& o = s.CreateObject(name, parent);
    auto& rt = o.AddComponent<platform::RectTransform>();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.sizeDelta = {0, 0};
    return o;
}

platform::Image& AddImage(GameObject& o, const std::string& sprite, Color color, int order) {
    auto& img = o.AddComponent<platform::Image>();
    img.sprite = sprite;
    img.color = color;
    img.sortingOrder = order;
    // Off by default so that decoration does not take presses meant for a button under it.
    img.raycastTarget = false;
    return img;
}

platform::Text& Label(platform::Scene& s, GameObject* parent, const std::string& name, Place place, int fontSize,
                      Color color, const std::string& text, int order) {
    auto& o = Panel(s, parent, name, place);
    auto& t = o.AddComponent<platform::Text>();
    t.fontSize = fontSize;
    t.color = color;
    t.text = text;
    t.sortingOrder = order;
    return t;
}

std::vector<platform::Text*> Stacked(platform::Scene& s, GameObject* parent, const std::string& name, Place place,
                                     int fontSize, const std::vector<std::string>& colours, const std::string& text,
                                     int order) {
    std::vector<platform::Text*> out;
    // The first colour lies on top; the others peek out below and to the right like a neon echo.
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const std::size_t depth = i;
        // Three colours at order 86 get 89, 88 and 87, with offsets of 0, 2 and 4 pixels. The
        // stack thus reaches above the given order by the number of colours.
        auto& t = Label(s, parent, name + "_" + colours[i], place, fontSize, ColourNamed(colours[i]), text,
                        order + static_cast<int>(colours.size() - depth));
        t.offset = {2.0f * static_cast<float>(depth), 2.0f * static_cast<float>(depth)};
        out.push_back(&t);
    }
    return out;
}

platform::UIButton& Control(platform::Scene& s, GameObject* parent, const std::string& name, Place place,
                            const std::string& sprite, const std::string& caption, std::function<void()> onClick,
                            int order) {
    auto& o = Panel(s, parent, name, place);
    // By default a control sits above every panel and overlay it belongs to.
    auto& img = AddImage(o, sprite, kWhite, order);
    // The button is pressed through its image, so this undoes AddImage's default.
    img.raycastTarget = true;
    auto& b = o.AddComponent<platform::UIButton>();
    b.onClick = std::move(onClick);
    // The caption lies one order above the image, and Hint uses the next one up.
    if (!caption.empty()) Label(s, &o, name + "Caption", {{0.5f, 0.5f}, {}, place.size}, 30, kWhite, caption, order + 1);
    return b;
}

// The control's own object must carry an Image, as those made by Control do, because the order is
// read from it unchecked.
void Hint(platform::Scene& s, platform::UIButton& control, const std::string& keyboard, const std::string& gamepad) {
    GameObject& o = control.gameObject();
    const int order = o.GetComponent<platform::Image>()->sortingOrder + 2;
    // Anchored at the lower right corner, the label hangs 12 pixels below the control's edge.
    auto& label = Label(s, &o, o.name() + "Hint", {{1, 1}, {-8, 12}, {120, 22}}, 16, kGreen, keyboard, order);
    label.align = platform::TextAlign::Right;
    auto& hint = label.gameObject().AddComponent<platform::InputHint>();
    hint.text = &label;
    hint.keyboard = keyboard;
    hint.gamepad = gamepad;
    hint.mouse = "CLICK";
    hint.touch = "TAP";
}

}  // namespace skyswing::ui
