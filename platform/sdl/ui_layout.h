#pragma once
// Where the UI goes on a screen: anchored rectangles scaled from the 1280 x 720 reference,
// labels placed in them, images with radial fill, and which control lies under a pointer.
// Pure layout, shared by drawing and input so that both agree.
#include <functional>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui_components.h"

namespace platform {

class CameraProjection;
class GameObject;
class RenderPoses;
class Scene;

inline constexpr float kReferenceWidth = 1280;
inline constexpr float kReferenceHeight = 720;

// The UI scale of a screen: the reference resolution fitted inside it.
[[nodiscard]] float UiScale(float screenW, float screenH);

namespace detail {
template <typename F>
void VisitActive(GameObject& o, F& visit) {
    if (o.removed() || !o.activeSelf()) return;
    visit(o);
    for (GameObject* c : o.children()) VisitActive(*c, visit);
}
}  // namespace detail

// Calls `visit(GameObject&)` for active objects depth first, roots in creation order, children in
// child order (a template, so that a frame's walks allocate nothing).
template <typename F>
void ForEachInHierarchy(const Scene& scene, F&& visit) {
    for (const auto& o : scene.objects())
        if (!o->parent()) detail::VisitActive(*o, visit);
}

struct UiItem {
    Component* component = nullptr;  // an Image or a Text
    Rect rect;
    int sortingOrder = 0;
    int hierarchyIndex = 0;
    float angle = 0;  // degrees, clockwise on screen, about `pivot`
    Vec2 pivot{};
};

struct UiScreen {
    float width = kReferenceWidth, height = kReferenceHeight;
    [[nodiscard]] float scale() const { return UiScale(width, height); }
};

// The screen rectangle of a UI object: its RectTransform's, or for a WorldAnchor the object's
// projected position (with its size, if it has a RectTransform). False when it has neither.
bool UiRect(const GameObject& o, const UiScreen& screen, const CameraProjection* camera, RenderPoses* poses,
            Rect& out);
// The same for an object whose RectTransform and WorldAnchor (either may be null) are known.
bool UiRect(const GameObject& o, const RectTransform* rt, const WorldAnchor* anchor, const UiScreen& screen,
            const CameraProjection* camera, RenderPoses* poses, Rect& out);

// Enabled Images and Texts of active UI objects, in drawing order: by sorting order, then
// hierarchy order. An element of the UI tree that is scaled or turned (its own transform or the
// nearest such one above it) is drawn grown and tilted about that element's centre; pointers
// still meet the unscaled rectangles.
[[nodiscard]] std::vector<UiItem> CollectUi(const Scene& scene, const UiScreen& screen, const CameraProjection* camera,
                                            RenderPoses* poses);
// The same into `out`, whose room is kept (every frame's list).
void CollectUi(const Scene& scene, const UiScreen& screen, const CameraProjection* camera, RenderPoses* poses,
               std::vector<UiItem>& out);

// Top-left corner of a label's text of `textSize` pixels inside `rect`: aligned horizontally,
// centred vertically, moved by the label's offset at the UI scale.
[[nodiscard]] Vec2 TextPosition(const Text& text, const Rect& rect, Vec2 textSize, float uiScale);

// The part of `rect` that a radial fill of `amount` shows, as a fan: the centre first, then the
// outline clockwise (on screen, y down) from the top centre. Empty for amount <= 0.
[[nodiscard]] std::vector<Vec2> RadialFillPolygon(const Rect& rect, float amount);
// The same into `out`, whose room is kept (every frame's ring).
void RadialFillPolygon(const Rect& rect, float amount, std::vector<Vec2>& out);

// The object's control if a pointer can reach it: an enabled, interactable UIButton beside an
// enabled Image with raycastTarget set. Null otherwise.
[[nodiscard]] UIButton* ReachableControl(GameObject& o, const Image** image = nullptr);

// The control that a pointer at `point` reaches: the top-most active, interactable UIButton
// whose object carries an enabled Image with raycastTarget set. Null when none.
[[nodiscard]] UIButton* ControlAt(const Scene& scene, Vec2 point, const UiScreen& screen);

}  // namespace platform
