#pragma once
// A carousel's viewport: only the boxes within `halfWidth` pixels of the strip's anchor are
// drawn, so a long strip shows a few boxes around the centred one.
#include "platform/scene/component.h"
#include "platform/ui/ui_components.h"

namespace skyswing {

class CarouselWindow : public platform::Component {
public:
    platform::Handle<platform::RectTransform> strip;
    float halfWidth = 360;  // reference pixels

    void LateUpdate() override;
};

}  // namespace skyswing
