#pragma once
// Shows that a held button is searching: while the button is down, no rope is attached and no
// anchor lies ahead, a faint reticle scans the sweep's arc, so a press that finds nothing is seen
// to find nothing.
#include "platform/render/sprite_renderer.h"
#include "platform/scene/component.h"

namespace skyswing {

class Player;

class SearchCue : public platform::Component {
public:
    platform::Handle<Player> player;
    platform::Handle<platform::SpriteRenderer> sprite;
    float scanSeconds = 0.5f;  // one pass across the sweep's angles
    float reachShare = 0.85f;  // how far out along the rope's reach it scans

    void LateUpdate() override;

    // Whether the cue shows for the player's state now.
    [[nodiscard]] static bool Searching(const Player& p);
};

}  // namespace skyswing
