#include "enemies/destrucible_sprite.h"

#include "platform/render/sprite_renderer.h"
#include "platform/scene/game_object.h"

namespace skyswing {

void DestrucibleSprite::Destruct() {
    if (destroyed) return;
    destroyed = true;
    for (auto* r : gameObject().GetComponentsInChildren<platform::SpriteRenderer>()) r->SetEnabled(false);
}

}  // namespace skyswing
