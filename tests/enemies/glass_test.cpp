// Glass panes in the real level: the runner passing through one smashes it into flying shards.
#include <gtest/gtest.h>

#include "enemies/destrucible_sprite.h"
#include "enemies/destruction_tally.h"
#include "platform/physics/rigidbody2d.h"
#include "tests/support/game_fixture.h"

namespace gameplay {
namespace {

class Glass : public GameTest {};

TEST_F(Glass, RunningThroughAPaneShattersItOnceAndThrowsItsShardsForward) {
    BuildWith(TestSection{}.With({"Glass", "pane", -60, kRoofTop, -59.5f, kRoofTop + 4}));
    Frames(1);
    auto& pane = Object("pane");
    auto* glass = pane.GetComponent<skyswing::DestrucibleSprite>();
    ASSERT_NE(glass, nullptr);
    const std::size_t shards = glass->destrucibleParts.size();
    ASSERT_GE(shards, 3u);
    StartRun();
    const float paneX = pane.transform().position().x;
    ASSERT_TRUE(FramesUntil([&] { return PlayerPosition().x > paneX + 1; }, 10));
    Frames(2);
    EXPECT_TRUE(glass->destroyed);
    EXPECT_FALSE(glass->sR->enabled());
    EXPECT_FALSE(glass->boxCol->enabled());
    for (auto& shard : glass->destrucibleParts) {
        ASSERT_TRUE(shard);
        EXPECT_TRUE(shard->activeInHierarchy());
        EXPECT_GT(shard->GetComponent<platform::Rigidbody2D>()->velocity().x, 0);
    }
    EXPECT_EQ(skyswing::DestructionTally::In(scene())->glassBroken, 1);
    Seconds(3);  // the shards fade and go; the pane stays broken
    for (auto& shard : glass->destrucibleParts) EXPECT_FALSE(shard);
    EXPECT_EQ(skyswing::DestructionTally::In(scene())->glassBroken, 1);
}

}  // namespace
}  // namespace gameplay
