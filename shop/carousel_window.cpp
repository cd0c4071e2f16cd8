#include "shop/carousel_window.h"

#include <cmath>

#include "platform/scene/game_object.h"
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
    constexpr float kW = platform::kReferenceWidth, kH = platform::kReferenceHeight;
    const platform::Rect window = gameObject().GetComponent<platform::RectTransform>()
                                      ? gameObject().GetComponent<platform::RectTransform>()->ScreenRect(kW, kH)
                                      : strip->ScreenRect(kW, kH);
    const float centre = window.x + window.w / 2;
    for (CustomisationBox* box : strip->gameObject().GetComponentsInChildren<CustomisationBox>()) {
        auto* rt = box->gameObject().GetComponent<platform::RectTransform>();
        if (!rt) continue;
        const platform::Rect r = rt->ScreenRect(kW, kH);
        ShowTree(box->gameObject(), std::abs(r.x + r.w / 2 - centre) <= halfWidth);
    }
}

}  // namespace skyswing
