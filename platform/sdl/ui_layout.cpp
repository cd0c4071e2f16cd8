/*
 * Turns scene objects into screen rectangles, then uses those to list what to draw and to find the
 * control under a point. UiRect is the common step: CollectUi and ControlAt both call it, so
 * drawing and input start from the same rectangle. CollectUi then adds scale and tilt and sorts
 * the result, while ControlAt keeps the plain rectangle. Nothing is stored between calls; the
 * overloads with an output vector refill the caller's own.
 */
#include "platform/sdl/ui_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/core/stable_sort.h"
#include "platform/render/camera_projection.h"
#include "platform/scene/scene.h"
#include "platform/sdl/render_pose.h"

namespace platform {
namespace {

// Grows and tilts `item` by the nearest scaled or turned element of the UI tree at or above `o`.
void ApplyPose(const GameObject& o, const UiScreen& screen, UiItem& item) {
    // The walk ends at the first ancestor without a RectTransform or with a WorldAnchor. Only the
    // first posed element found is applied, so poses of nested elements do not add up.
    for (const GameObject* g = &o; g && g->GetComponent<RectTransform>() && !g->GetComponent<WorldAnchor>();
         g = g->parent()) {
        const Vec3 scale = g->transform().localScale();
        float angle = g->transform().localEulerAngles().z;
        // An angle of 350 becomes -10, which gives the item a clockwise tilt of 10 degrees.
        if (angle > 180) angle -= 360;
        if (scale == Vec3{1, 1, 1} && angle == 0) continue;
        const Rect outer = g->GetComponent<RectTransform>()->ScreenRect(screen.width, screen.height, screen.scale());
        const Vec2 c{outer.x + outer.w / 2, outer.y + outer.h / 2};
        Rect& r = item.rect;
        // Position and size scale about the element's centre. With the centre at x 100 and scale
        // 1.5, an item at x 80 and 40 wide moves to x 70 and is 60 wide, so it stays centred.
        // Rounding puts it on whole pixels.
        r = {std::round(c.x + (r.x - c.x) * scale.x), std::round(c.y + (r.y - c.y) * scale.y), std::round(r.w * scale.x),
             std::round(r.h * scale.y)};
        // A turn about the view axis is counter-clockwise in the world, whose y points up.
        item.angle = -angle;
        item.pivot = c;
        return;
    }
}

}  // namespace

// The tighter side decides: 1920 x 1440 gives min(1.5, 2) = 1.5. The floor keeps the scale above
// zero for a window with no area.
float UiScale(float w, float h) { return std::max(0.01f, std::min(w / kReferenceWidth, h / kReferenceHeight)); }

bool UiRect(const GameObject& o, const UiScreen& screen, const CameraProjection* camera, RenderPoses* poses,
            Rect& out) {
    return UiRect(o, o.GetComponent<RectTransform>(), o.GetComponent<WorldAnchor>(), screen, camera, poses, out);
}

bool UiRect(const GameObject& o, const RectTransform* rt, const WorldAnchor* anchor, const UiScreen& screen,
            const CameraProjection* camera, RenderPoses* poses, Rect& out) {
    const float scale = screen.scale();
    // An anchor takes precedence over the RectTransform, which then lends only its size. Callers
    // that pass no camera, such as ControlAt, thereby leave anchored objects out.
    if (anchor) {
        if (!camera) return false;
        const Vec3 world = poses ? poses->Of(o).position : o.transform().position();
        if (!camera->Visible(world.z)) return false;
        const Vec2 p = camera->WorldToScreen(world) + anchor->screenOffset * scale;
        // Without a RectTransform the rectangle has no size, and a label centred in it is centred
        // on the projected point.
        const Vec2 size = rt ? rt->sizeDelta * scale : Vec2{};
        out = {p.x - size.x / 2, p.y - size.y / 2, size.x, size.y};
        return true;
    }
    if (!rt) return false;
    out = rt->ScreenRect(screen.width, screen.height, scale);
    return true;
}

std::vector<UiItem> CollectUi(const Scene& scene, const UiScreen& screen, const CameraProjection* camera,
                              RenderPoses* poses) {
    std::vector<UiItem> items;
    CollectUi(scene, screen, camera, poses, items);
    return items;
}

void CollectUi(const Scene& scene, const UiScreen& screen, const CameraProjection* camera, RenderPoses* poses,
               std::vector<UiItem>& items) {
    items.clear();
    int index = 0;
    ForEachInHierarchy(scene, [&](GameObject& o) {
        // Counts each visited object, even one with nothing to draw, so the index is its place in
        // the walk.
        ++index;
        Component* image = nullptr;
        Component* text = nullptr;
        int imageOrder = 0, textOrder = 0;
        for (const auto& c : o.components()) {
            // Disabled components are passed over before the choice, so the first enabled Image
            // and the first enabled Text are taken.
            if (!c->enabled()) continue;
            if (auto* i = dynamic_cast<Image*>(c.get()); i && !image) image = i, imageOrder = i->sortingOrder;
            if (auto* t = dynamic_cast<Text*>(c.get()); t && !text) text = t, textOrder = t->sortingOrder;
        }
        if (!image && !text) return;
        Rect rect;
        if (!UiRect(o, screen, camera, poses, rect)) return;
        const bool anchored = o.GetComponent<WorldAnchor>() != nullptr;
        // The image goes in before the text, so at equal order a label is drawn over its own
        // background.
        for (auto [c, order] : {std::pair{image, imageOrder}, std::pair{text, textOrder}}) {
            if (!c) continue;
            UiItem item{c, rect, order, index};
            if (!anchored) ApplyPose(o, screen, item);
            items.push_back(item);
        }
    });
    // The sort must be stable: items arrive in hierarchy order, and that order settles ties.
    StableSortInPlace(items.begin(), items.end(),
                      [](const UiItem& a, const UiItem& b) { return a.sortingOrder < b.sortingOrder; });
}

Vec2 TextPosition(const Text& text, const Rect& rect, Vec2 size, float uiScale) {
    // Text wider than the rectangle spills evenly on both sides: 80 px of text in a 50 px box at x
    // 100 starts at 85.
    float x = rect.x + (rect.w - size.x) / 2;
    if (text.align == TextAlign::Left) x = rect.x;
    if (text.align == TextAlign::Right) x = rect.x + rect.w - size.x;
    const float y = rect.y + (rect.h - size.y) / 2;
    return Vec2{x, y} + text.offset * uiScale;
}

std::vector<Vec2> RadialFillPolygon(const Rect& r, float amount) {
    std::vector<Vec2> out;
    RadialFillPolygon(r, amount, out);
    return out;
}

void RadialFillPolygon(const Rect& r, float amount, std::vector<Vec2>& out) {
    out.clear();
    // Written as a negation so that NaN also gives an empty polygon.
    if (!(amount > 0)) return;
    amount = std::min(amount, 1.0f);
    const Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
    // Corners clockwise on screen, starting after the top centre, with their sweep fractions.
    const Vec2 corners[] = {{r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}, {r.x, r.y}};
    out.push_back(c);
    out.push_back({c.x, r.y});
    auto angleOf = [&](Vec2 p) {
        // Clockwise from straight up, in [0, 1).
        float a = std::atan2(p.x - c.x, -(p.y - c.y)) / (2 * 3.14159265f);
        return a < 0 ? a + 1 : a;
    };
    // Corner angles rise in this order, so the first one past the sweep ends the loop. In a square
    // they lie at 0.125, 0.375, 0.625 and 0.875, so an amount of 0.5 takes the two right-hand
    // corners and the last point falls at the bottom centre.
    for (Vec2 corner : corners) {
        if (angleOf(corner) >= amount) break;
        out.push_back(corner);
    }
    // Where the sweep's edge leaves the rectangle.
    const float angle = amount * 2 * 3.14159265f;
    const Vec2 dir{std::sin(angle), -std::cos(angle)};
    // The ray from the centre leaves through whichever side it meets first. A ray nearly parallel
    // to a pair of sides gets a huge distance, which avoids dividing by almost zero and lets the
    // other pair decide.
    const float tx = std::abs(dir.x) > 1e-6f ? (r.w / 2) / std::abs(dir.x) : 1e30f;
    const float ty = std::abs(dir.y) > 1e-6f ? (r.h / 2) / std::abs(dir.y) : 1e30f;
    const float t = std::min(tx, ty);
    out.push_back(c + dir * t);
}

UIButton* ReachableControl(GameObject& o, const Image** imageOut) {
    auto* button = o.GetComponent<UIButton>();
    auto* image = o.GetComponent<Image>();
    if (!button || !image || !button->enabled() || !button->interactable || !image->enabled() || !image->raycastTarget)
        return nullptr;
    // Written only on success; a caller's pointer is left as it was when null is returned.
    if (imageOut) *imageOut = image;
    return button;
}

UIButton* ControlAt(const Scene& scene, Vec2 point, const UiScreen& screen) {
    UIButton* best = nullptr;
    int bestOrder = 0;
    ForEachInHierarchy(scene, [&](GameObject& o) {
        const Image* image = nullptr;
        UIButton* button = ReachableControl(o, &image);
        if (!button) return;
        Rect rect;
        if (!UiRect(o, screen, nullptr, nullptr, rect) || !rect.Contains(point)) return;
        // Later in the hierarchy draws on top at the same order, so it wins ties.
        if (!best || image->sortingOrder >= bestOrder) best = button, bestOrder = image->sortingOrder;
    });
    return best;
}

}  // namespace platform
