// The character's spray can in graffiti zones, and the level reset that cleans up.
#include <gtest/gtest.h>

#include "platform/physics/collider2d.h"
#include "scene/layers.h"
#include "tests/support/game_fixture.h"
#include "world/spray_paint.h"

namespace gameplay {
namespace {

class Spray : public GameTest {
protected:
    // A graffiti zone around the running character, live from the next physics step.
    platform::GameObject& ZoneAroundPlayer() {
        auto& zone = scene().CreateObject("Graffiti");
        zone.SetTag("PassThrough");
        zone.SetLayer(skyswing::layers::kTriggers);
        zone.transform().SetPosition(PlayerPosition());
        auto& box = zone.AddComponent<platform::BoxCollider2D>();
        box.size = {60, 60};
        box.isTrigger = true;
        return zone;
    }
    [[nodiscard]] std::size_t Marks() const {
        std::size_t n = 0;
        for (auto* mark : scene().FindGameObjectsWithTag("Spray")) n += mark->removed() ? 0 : 1;
        return n;
    }
};

TEST_F(Spray, EveryStepInAZoneLeavesAMarkAndTheRestartRemovesThemAll) {
    ASSERT_TRUE(Build());
    auto* sprayer = player->gameObject().GetComponent<skyswing::SprayPaint>();
    ASSERT_NE(sprayer, nullptr);
    StartRun();
    ASSERT_EQ(Marks(), 0u);
    log_.Clear();
    auto& zone = ZoneAroundPlayer();
    Steps(10);
    EXPECT_EQ(Marks(), 10u);

    sprayer->active = false;
    Steps(5);
    EXPECT_EQ(Marks(), 10u) << "switched off, it sprays nothing";
    scene().Destroy(zone);

    player->ResetPlayer();
    Frames(1);
    EXPECT_EQ(Marks(), 0u);
}

}  // namespace
}  // namespace gameplay
