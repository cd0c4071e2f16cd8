/*
 * Switches one object between two roles: while free it is the reticle the player moves onto its
 * target, and from NewRope until CutRope it is the rope's fixed end. Those two calls switch
 * sprite, line, joint and swinging flag together, while Update redraws the line and takes up
 * slack.
 */
#include "player/rope.h"

#include "player/player.h"

namespace skyswing {

float Rope::DistanceToPlayer() const {
    if (!player) return 0;
    return platform::Distance(transform().position(), player->transform().position());
}

void Rope::OnLoad() {
    if (joint2D) distance = joint2D->distance();
    ropeLength = DistanceToPlayer();
    StopRenderingReticle();
}

void Rope::Update() {
    if (swinging && player && lr) {
        lr->SetPosition(1, transform().position());
        const auto& from = player->swingPoint ? player->swingPoint->transform() : player->transform();
        lr->SetPosition(0, from.position());
    }
    // Coming close to the anchor shortens the rope; this never lengthens it.
    if (joint2D && player) {
        const float d = DistanceToPlayer();
        // The length the joint had at load is a ceiling too: with 12 at load and 10 now, a player
        // at 8 shortens it to 8, and one at 11 changes nothing.
        if (d < distance && d < joint2D->distance()) joint2D->SetDistance(d);
    }
}

void Rope::NewRope(platform::Vec2 destination) {
    if (sprite) sprite->sprite = swingingSprite;
    if (lr) lr->SetEnabled(true);
    if (joint2D) joint2D->SetEnabled(true);
    // The move comes first because the length below is measured from this position.
    transform().SetPosition({destination.x, destination.y, 0});
    swinging = true;
    ropeLength = DistanceToPlayer();
    if (joint2D) {
        joint2D->SetDistance(ropeLength);
        joint2D->SetMaxDistanceOnly(false);
    }
}

void Rope::CutRope() {
    if (sprite) sprite->sprite = regularSprite;
    if (lr) lr->SetEnabled(false);
    swinging = false;
    if (joint2D) joint2D->SetEnabled(false);
}

void Rope::MoveReticle(platform::Vec2 destination) { transform().SetPosition({destination.x, destination.y, 0}); }

void Rope::RenderReticle() {
    if (sprite) sprite->SetEnabled(true);
}

void Rope::StopRenderingReticle() {
    if (sprite) sprite->SetEnabled(false);
}

}  // namespace skyswing
