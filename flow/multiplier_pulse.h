#pragma once
// The multiplier label's answer to a step up: the badge and its labels swell and settle in a
// third of a second, so a kill's new step reads at a glance.
#include <vector>

#include "platform/scene/component.h"
#include "platform/ui/ui_components.h"

namespace skyswing {

class GameManager;

class MultiplierPulse : public platform::Component {
public:
    platform::Handle<GameManager> manager;
    std::vector<platform::Handle<platform::Text>> labels;
    float duration = 0.35f;
    float swell = 0.45f;  // how much larger at the pulse's start

    void Start() override;
    void LateUpdate() override;

private:
    void Apply(float scale);

    float seen_ = 1;
    float age_ = -1;  // seconds into the pulse; below 0 when none runs
    platform::Vec2 baseSize_{};
    std::vector<int> baseFonts_;
};

}  // namespace skyswing
