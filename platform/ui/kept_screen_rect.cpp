/*
 * Answers each ask from a snapshot of the last layout while everything it was built from still
 * matches, and rebuilds it otherwise. Holds checks the element, screen and pose stamp first and
 * only then follows the stored pointers. Keep walks up the parents, records what Holds will
 * compare, and lays out last.
 */
#include "platform/ui/kept_screen_rect.h"

#include <bit>

#include "platform/scene/game_object.h"

namespace platform {
namespace {

// Compared as bits, a NaN matches itself, so it does not force a new layout on every ask.
std::array<std::uint32_t, 3> ScreenBits(float w, float h, float scale) {
    return {std::bit_cast<std::uint32_t>(w), std::bit_cast<std::uint32_t>(h), std::bit_cast<std::uint32_t>(scale)};
}

}  // namespace

KeptScreenRect::Values KeptScreenRect::ValuesOf(const RectTransform& rt) {
    return {std::bit_cast<std::uint64_t>(rt.anchorMin), std::bit_cast<std::uint64_t>(rt.anchorMax),
            std::bit_cast<std::uint64_t>(rt.pivot), std::bit_cast<std::uint64_t>(rt.anchoredPosition),
            std::bit_cast<std::uint64_t>(rt.sizeDelta)};
}

Rect KeptScreenRect::Of(const RectTransform& rt, float screenW, float screenH, float uiScale) {
    if (!Holds(rt, screenW, screenH, uiScale)) Keep(rt, screenW, screenH, uiScale);
    return rect_;
}

bool KeptScreenRect::Holds(const RectTransform& rt, float screenW, float screenH, float uiScale) const {
    // A removed object's rectangle is passed over by the walk up; an object goes with its children.
    if (element_.Get() != &rt || rt.gameObject().removed() || ScreenBits(screenW, screenH, uiScale) != screen_ ||
        rt.transform().ChainPoseStamp() != stamp_)
        return false;
    for (const Level& l : levels_)
        if (ValuesOf(*l.rt) != l.values) return false;
    for (const Plain& p : plain_)
        if (p.object->components().size() != p.components) return false;
    return true;
}

void KeptScreenRect::Keep(const RectTransform& rt, float screenW, float screenH, float uiScale) {
    // Clearing leaves the vectors' capacity, so rebuilding a chain no longer than before allocates
    // nothing.
    levels_.clear();
    plain_.clear();
    levels_.push_back({&rt, ValuesOf(rt)});
    // The same walk up as ScreenRect's: each object's first rectangle, or none.
    for (const GameObject* o = rt.gameObject().parent(); o; o = o->parent()) {
        // Later additions cannot displace an object's first rectangle, so a component count is
        // needed only where there is none.
        if (const auto* r = o->GetComponent<RectTransform>()) levels_.push_back({r, ValuesOf(*r)});
        else plain_.push_back({o, o->components().size()});
    }
    element_ = const_cast<RectTransform*>(&rt);
    screen_ = ScreenBits(screenW, screenH, uiScale);
    stamp_ = rt.transform().ChainPoseStamp();
    rect_ = rt.ScreenRect(screenW, screenH, uiScale);
}

}  // namespace platform
