#include "enemies/debris.h"

#include <algorithm>

#include "flow/game_settings.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace skyswing {

void Debris::Start() { look_ = gameObject().GetComponent<platform::SpriteRenderer>(); }

void Debris::Update() {
    age_ += time().deltaTime;
    const float alpha = fade > 0 ? std::clamp((lifetime - age_) / fade, 0.0f, 1.0f) : 1.0f;
    if (look_) look_->color.a = alpha;
    if (age_ >= lifetime) scene().Destroy(gameObject());
}

void FlashBurst::Update() {
    age_ += time().deltaTime;
    const float t = duration > 0 ? std::clamp(age_ / duration, 0.0f, 1.0f) : 1.0f;
    // Fast out, slow settle: most of the swell comes in the first frames.
    const float ease = 1 - (1 - t) * (1 - t);
    // With reduced motion the flash only fades, at a third of its strength.
    const bool calm = GameSettings::Current().reducedMotion;
    gameObject().ForEachComponent<platform::SpriteRenderer>([&](platform::SpriteRenderer& sprite) {
        sprite.size = calm ? startSize : startSize + (endSize - startSize) * ease;
        sprite.color.a = (1 - t) * (calm ? 0.35f : 1.0f);
    });
    if (t >= 1) gameObject().SetActive(false);
}

}  // namespace skyswing
