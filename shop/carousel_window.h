#pragma once
// A carousel's viewport: only the boxes within `halfWidth` pixels of the viewport's centre are
// drawn, so a long strip shows a few boxes around the centred one; and a step glides the strip
// to its new place instead of jumping (at once with reduced motion).
#include "platform/scene/component.h"
#include "platform/ui/ui_components.h"

namespace skyswing {

class CarouselWindow : public platform::Component {
public:
    platform::Handle<platform::RectTransform> strip;
    float halfWidth = 360;  // reference pixels
    float glideRate = 16;   // per second: the share of the way left that a glide covers

    // A showing starts where the carousel stands, without a glide.
    void OnEnable() override { gliding_ = false; }
    void LateUpdate() override;

private:
    void Glide();
    void ShowNearBoxes();

    // The strip's place as drawn, and the place its carousel put it at.
    platform::Vec2 shown_{}, target_{};
    bool gliding_ = false;
};

}  // namespace skyswing
