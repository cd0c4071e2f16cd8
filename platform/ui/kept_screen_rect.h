#pragma once
// A RectTransform's screen rectangle (RectTransform::ScreenRect), kept from one ask to the next.
// It is laid out again only when something it rests on may have changed: the screen, a value of
// a rectangle in the chain, a parent (any change of parent moves the chain's pose stamp), or the
// components of an object in the chain that holds no rectangle (one added there would join the
// chain). An element asked about every frame then costs a comparison of its chain, not a layout.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/scene/handle.h"
#include "platform/ui/ui_components.h"

namespace platform {

class GameObject;

class KeptScreenRect {
public:
    [[nodiscard]] Rect Of(const RectTransform& rt, float screenW, float screenH, float uiScale);

private:
    // The values LayoutRect reads, bit for bit: a zero that changes sign could lay out differently.
    using Values = std::array<std::uint64_t, 5>;
    [[nodiscard]] static Values ValuesOf(const RectTransform& rt);
    // The chain's objects are the element's ancestors while its pose stamp stands, and live while
    // it does, so plain pointers to them are safe once the element and the stamp are checked.
    struct Level {
        const RectTransform* rt;
        Values values;
    };
    struct Plain {
        const GameObject* object;
        std::size_t components;
    };
    [[nodiscard]] bool Holds(const RectTransform& rt, float screenW, float screenH, float uiScale) const;
    void Keep(const RectTransform& rt, float screenW, float screenH, float uiScale);

    Handle<RectTransform> element_;
    std::array<std::uint32_t, 3> screen_{};  // width, height and scale, bit for bit
    std::uint64_t stamp_ = 0;
    std::vector<Level> levels_;  // the rectangle asked about, then each parent rectangle
    std::vector<Plain> plain_;   // the chain's objects without a rectangle
    Rect rect_;
};

}  // namespace platform
