#include "shop/carousel_window.h"

#include <cmath>

#include "flow/game_settings.h"
#include "platform/scene/game_object.h"
#include "platform/scene/time.h"
#include "platform/sdl/ui_layout.h"
#include "shop/customisation_box.h"

namespace skyswing {
namespace {

void ShowTree(platform::GameObject& o, bool shown) {
    for (const auto& c : o.components())
        if (dynamic_cast<platform::Image*>(c.get()) || dynamic_cast<platform::Text*>(c.get())) c->SetEnabled(shown);
    for (platform::GameObject* child : o.children()) ShowTree(*child, shown);
}

}  // namespace

void CarouselWindow::LateUpdate() {
    if (!strip) return;
    Glide();
    ShowNearBoxes();
}

// The carousel writes the strip's place; between frames the strip holds the place drawn, so a
// place that differs from it is a new one to glide to. Where a box sits relative to the strip
// does not depend on the strip's place, so the carousel's arithmetic is unaffected.
void CarouselWindow::Glide() {
    platform::Vec2& at = strip->anchoredPosition;
    if (!gliding_) {
        gliding_ = true;
        shown_ = target_ = at;
        return;
    }
    if (at != shown_) target_ = at;
    const platform::Vec2 left = target_ - shown_;
    const float share = GameSettings::Current().reducedMotion ? 1 : 1 - std::exp(-glideRate * time().unscaledDeltaTime);
    shown_ = left.SqrLength() < 0.25f ? target_ : shown_ + left * share;
    at = shown_;
}

void CarouselWindow::ShowNearBoxes() {
    constexpr float kW = platform::kReferenceWidth, kH = platform::kReferenceHeight;
    auto* own = gameObject().GetComponent<platform::RectTransform>();
    const platform::Rect window = own ? own->ScreenRect(kW, kH) : strip->ScreenRect(kW, kH);
    const float centre = window.x + window.w / 2;
    for (CustomisationBox* box : strip->gameObject().GetComponentsInChildren<CustomisationBox>()) {
        auto* rt = box->gameObject().GetComponent<platform::RectTransform>();
        if (!rt) continue;
        const platform::Rect r = rt->ScreenRect(kW, kH);
        ShowTree(box->gameObject(), std::abs(r.x + r.w / 2 - centre) <= halfWidth);
    }
}

}  // namespace skyswing
