#include "world/section_deletion.h"

#include "platform/core/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "player/player.h"

namespace skyswing {

void SectionDeletion::Start() { StartRoutine(RetireLater()); }

platform::Routine SectionDeletion::RetireLater() {
    co_await platform::WaitSeconds{15};
    auto alive = [] { return Player::Instance && Player::Instance->playerAlive; };
    if (!shouldDespawn || !alive()) co_return;
    // Still ahead of or under a slow runner: wait until it is behind, out of sight.
    constexpr float kBehindMargin = 30;
    while (alive() && Player::Instance->transform().position().x < transform().position().x + extent + kBehindMargin)
        co_await platform::WaitSeconds{0.5f};
    if (alive()) scene().Destroy(gameObject());
}

}  // namespace skyswing
