/*
 * Turns anchors, pivot, offset and size into a pixel rectangle: ScreenRect resolves the parent's
 * rectangle first, then LayoutRect places the child within it.
 */
#include "platform/ui/ui_components.h"

#include "platform/scene/game_object.h"

namespace platform {

Rect LayoutRect(const RectTransform& rt, const Rect& parent, float uiScale) {
    const float ax0 = parent.x + parent.w * rt.anchorMin.x, ax1 = parent.x + parent.w * rt.anchorMax.x;
    const float ay0 = parent.y + parent.h * rt.anchorMin.y, ay1 = parent.y + parent.h * rt.anchorMax.y;
    // With a parent 800 wide at x 0, both anchors and the pivot at 0.5, no offset, sizeDelta 100
    // and scale 2, w is 200, px 400 and the left edge 300.
    const float w = (ax1 - ax0) + rt.sizeDelta.x * uiScale;
    const float h = (ay1 - ay0) + rt.sizeDelta.y * uiScale;
    // The pivot sits at the anchors' reference point plus the anchored offset.
    const float px = ax0 + (ax1 - ax0) * rt.pivot.x + rt.anchoredPosition.x * uiScale;
    const float py = ay0 + (ay1 - ay0) * rt.pivot.y + rt.anchoredPosition.y * uiScale;
    return {px - w * rt.pivot.x, py - h * rt.pivot.y, w, h};
}

Rect RectTransform::ScreenRect(float screenW, float screenH, float uiScale) const {
    Rect parentRect{0, 0, screenW, screenH};
    // Ancestors without a RectTransform are skipped; the nearest one that has it recurses through
    // the rest of the chain, hence the break.
    for (GameObject* p = gameObject().parent(); p; p = p->parent()) {
        if (auto* prt = p->GetComponent<RectTransform>()) {
            parentRect = prt->ScreenRect(screenW, screenH, uiScale);
            break;
        }
    }
    return LayoutRect(*this, parentRect, uiScale);
}

}  // namespace platform
