#pragma once
// The HUD's coin icon swells for a moment each time a coin is banked, so the eye follows the
// coin into the wallet.
#include "platform/scene/component.h"
#include "platform/ui/ui_components.h"

namespace skyswing {

class CounterPulse : public platform::Component {
public:
    float seconds = 0.25f;
    float growth = 0.35f;  // at the height of the pulse

    void Start() override;
    void LateUpdate() override;

private:
    platform::Vec2 size_{};
    int banked_ = 0;
    float left_ = 0;
};

}  // namespace skyswing
