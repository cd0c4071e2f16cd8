#include "flow/multiplier_pulse.h"

#include "flow/game_manager.h"
#include "flow/game_settings.h"
#include "platform/scene/game_object.h"

namespace skyswing {

void MultiplierPulse::Start() {
    if (auto* rt = gameObject().GetComponent<platform::RectTransform>()) baseSize_ = rt->sizeDelta;
    for (auto& label : labels) baseFonts_.push_back(label ? label->fontSize : 0);
    if (manager) seen_ = manager->multiplier;
}

void MultiplierPulse::Apply(float scale) {
    if (auto* rt = gameObject().GetComponent<platform::RectTransform>()) rt->sizeDelta = baseSize_ * scale;
    for (std::size_t i = 0; i < labels.size(); ++i)
        if (labels[i]) labels[i]->fontSize = static_cast<int>(static_cast<float>(baseFonts_[i]) * scale + 0.5f);
}

// After the manager's own late update, so a step taken this frame shows this frame.
void MultiplierPulse::LateUpdate() {
    if (!manager) return;
    // With reduced motion the badge steps up without swelling.
    if (manager->multiplier > seen_ && !GameSettings::Current().reducedMotion) age_ = 0;
    seen_ = manager->multiplier;
    if (age_ < 0) return;
    age_ += time().unscaledDeltaTime;
    const float t = age_ / duration;
    if (t >= 1) {
        age_ = -1;
        Apply(1);
        return;
    }
    Apply(1 + swell * (1 - t) * (1 - t));
}

}  // namespace skyswing
