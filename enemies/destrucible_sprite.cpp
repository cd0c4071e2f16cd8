#include "enemies/destrucible_sprite.h"

#include "enemies/destruction_tally.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/scene.h"
#include "player/player.h"

namespace skyswing {

void DestrucibleSprite::Start() {
    if (Player::Instance) player = &Player::Instance->gameObject();
}

void DestrucibleSprite::Destruct() {
    if (!destroyed && gameObject().CompareTag("Glass"))
        if (auto* tally = DestructionTally::In(scene())) ++tally->glassBroken;
    destroyed = true;
    if (circleCol) circleCol->SetEnabled(false);
    if (boxCol) boxCol->SetEnabled(false);
    if (anim) anim->SetTrigger("Explode");
    else Explosion_End();
    if (bobbingHeight) bobbingHeight->SetEnabled(false);
    if (!player && Player::Instance) player = &Player::Instance->gameObject();
    const platform::Vec2 facing = Facing();
    for (auto& part : destrucibleParts)
        if (part) ThrowPiece(*part, facing);
}

void DestrucibleSprite::Explosion_End() {
    if (sR) sR->SetEnabled(false);
}

platform::Vec2 DestrucibleSprite::Facing() {
    return player ? player->transform().right().XY() : platform::Vec2{1, 0};
}

void DestrucibleSprite::ThrowPiece(platform::GameObject& piece, platform::Vec2 d) {
    auto& random = scene().cosmeticRandom();
    const float rx = random.Range(-forceLowerRandomLimit, forceUpperRandomLimit);
    const float ry = random.Range(-forceLowerRandomLimit, forceUpperRandomLimit);
    const float torque = random.Range(angleLowerRandomLimit, angleUpperRandomLimit);
    // A piece only ever shows: with no frame drawn it is not thrown, though its draws above are
    // taken all the same, as the stream they come from is shared.
    if (!time().framesDrawn) return;
    // Loose pieces leave the object: a wreck still drifting must not carry them along.
    if (piece.parent() == &gameObject()) piece.SetParent(gameObject().parent());
    piece.SetActive(true);
    if (auto* rb = piece.GetComponent<platform::Rigidbody2D>()) {
        rb->AddForce({(d.x + rx) * explodeForce, (d.y + ry) * explodeForce});
        rb->AddTorqueImpulse(torque);
    }
}

}  // namespace skyswing
