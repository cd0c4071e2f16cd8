/*
 * Plays a short slow-motion effect on a death, timed by the real clock so that the slowed time
 * scale does not stretch it. Play starts it, Update fades it and Stop ends it.
 */
#include "flow/death_feedback.h"

#include <algorithm>

#include "flow/game_settings.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace skyswing {

void DeathFeedback::OnLoad() {
    // The size at rest, kept because Update overwrites the mark's size.
    if (impactMark) markSize_ = impactMark->size;
    Stop();
}

void DeathFeedback::Play(platform::Vec3 at) {
    startedAt_ = time().realtimeSinceStartup;
    scene().time().timeScale = slowScale;
    // Reduced motion keeps the slow-down and the mark, without the screen flash.
    if (flash && !GameSettings::Current().reducedMotion) flash->gameObject().SetActive(true);
    if (impactMark) {
        impactMark->transform().SetPosition(at);
        impactMark->gameObject().SetActive(true);
    }
    Update();
}

void DeathFeedback::Stop() {
    // Must be read before startedAt_ is cleared; OnLoad's call therefore leaves the time scale
    // alone.
    if (playing()) scene().time().timeScale = GameSettings::Current().timeScale();
    startedAt_ = -1;
    if (flash) flash->gameObject().SetActive(false);
    if (impactMark) impactMark->gameObject().SetActive(false);
}

void DeathFeedback::Update() {
    if (!playing()) return;
    const float t = std::clamp(static_cast<float>((time().realtimeSinceStartup - startedAt_) / seconds), 0.0f, 1.0f);
    if (t >= 1) {
        Stop();
        return;
    }
    const float fade = (1 - t) * (1 - t);
    if (flash) flash->color.a = flashAlpha * fade;
    if (impactMark) {
        impactMark->color.a = fade;
        // Halfway, fade is 0.25, so a growth of 3 gives 2.5 times the resting size.
        impactMark->size = markSize_ * (1 + (markGrowth - 1) * (1 - fade));
    }
}

}  // namespace skyswing
