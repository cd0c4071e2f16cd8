#pragma once
// A scene object that can break apart (drones, glass panes): it holds the intact look, its
// colliders and loose pieces that wait inactive until `Destruct` throws them.
#include <vector>

#include "platform/anim/animator.h"
#include "platform/physics/collider2d.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace skyswing {

class DestrucibleSprite : public platform::Component {
public:
    float explodeForce = 0;  // scale of the continuous force on each piece
    // The force's direction is the character's facing plus a random (x, y), each drawn from
    // -forceLowerRandomLimit to forceUpperRandomLimit.
    float forceLowerRandomLimit = 0;
    float forceUpperRandomLimit = 0;
    float angleLowerRandomLimit = 0;  // bounds of the random torque impulse on each piece
    float angleUpperRandomLimit = 0;
    std::vector<platform::Handle<platform::GameObject>> destrucibleParts;  // each with a rigid body
    platform::Handle<platform::GameObject> player;  // the character, taken on start
    platform::Handle<platform::Component> sR;       // the intact look (a sprite, or a pane's shape)
    platform::Handle<platform::CircleCollider2D> circleCol;  // may be unset
    platform::Handle<platform::Collider2D> boxCol;           // the box (or pane) collider; may be unset
    platform::Handle<platform::Component> bobbingHeight;     // bobbing that stops on breaking; may be unset
    platform::Handle<platform::Animator> anim;  // has the trigger "Explode"; may be unset
    bool destroyed = false;

    void Start() override;
    // Breaks apart: colliders off, the explosion (or the look hidden at once), bobbing off, and
    // every piece let loose along the character's facing with random spread and spin. It does not
    // check `destroyed`: a second call throws the pieces again, so callers test the flag.
    void Destruct();
    // Hides the intact look; the explosion animation calls it at its end.
    void Explosion_End();
    // The destruction animation's moment for its sound; nothing to do here.
    void DroneDestroyed() {}

private:
    [[nodiscard]] platform::Vec2 Facing();
    void ThrowPiece(platform::GameObject& piece, platform::Vec2 facing);
};

}  // namespace skyswing
