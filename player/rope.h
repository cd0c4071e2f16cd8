#pragma once
// The rope object: at once the rope's fixed end and the aiming reticle. Its distance joint to
// the character is on while attached; a two-point line shows the rope.
#include <string>

#include "platform/core/math.h"
#include "platform/physics/distance_joint2d.h"
#include "platform/render/line_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/component.h"

namespace skyswing {

class Player;

class Rope : public platform::Component {
public:
    float distance = 2;
    float ropeLength = 0;
    float realInSpeed = 0.5f;
    platform::Handle<platform::DistanceJoint2D> joint2D;
    platform::Handle<platform::LineRenderer> lr;
    platform::Handle<Player> player;
    bool swinging = false;
    std::string regularSprite;
    std::string swingingSprite;
    platform::Handle<platform::SpriteRenderer> sprite;

    void OnLoad() override;
    void Update() override;

    void NewRope(platform::Vec2 destination);
    void CutRope();
    void MoveReticle(platform::Vec2 destination);
    void RenderReticle();
    void StopRenderingReticle();

private:
    [[nodiscard]] float DistanceToPlayer() const;
};

}  // namespace skyswing
