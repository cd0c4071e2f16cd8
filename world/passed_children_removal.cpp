/*
 * Sweeps the holder's children at a fixed interval, skipping a sweep while there is no player.
 */
#include "world/passed_children_removal.h"

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "player/player.h"

namespace skyswing {

void PassedChildrenRemoval::Start() { StartRoutine(Sweep()); }

platform::Routine PassedChildrenRemoval::Sweep() {
    while (true) {
        co_await platform::WaitSeconds{interval};
        if (Player::Instance) RemovePassed(Player::Instance->transform().position().x);
    }
}

void PassedChildrenRemoval::RemovePassed(float runnerX) {
    // With the runner at 400 and `behind` at 150, a child at 249 goes and one at exactly 250
    // stays.
    for (auto* child : gameObject().children())
        if (child->transform().position().x < runnerX - behind && !(keep && keep(*child)))
            scene().Destroy(*child);
}

}  // namespace skyswing
