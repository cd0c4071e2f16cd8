#include "enemies/drone_looks.h"

#include <cmath>

#include "platform/scene/time.h"

namespace skyswing {

void ConeAlertLook::Update() {
    // A session whose frames are never drawn has nothing for it to do: it leaves the walk for good.
    if (!time().framesDrawn) return platform::Component::Update();
    const platform::Animator* a = anim.Get();
    platform::SpriteRenderer* look = sprite.Get();
    if (!a || !look) return;
    age_ += time().deltaTime;
    if (a->CurrentStateName() != "Alert") {
        look->color = watching;
        return;
    }
    // A fast flicker between full and two thirds: the warning reads even at a glance.
    const float flicker = 0.83f + 0.17f * std::sin(age_ * 40);
    look->color = {alerted.r, alerted.g, alerted.b, alerted.a * flicker};
}

}  // namespace skyswing
