// What the camera gathers around the runner answers for the runner's next step: picked out of it,
// a smaller box gets what gathering over that box alone gets, in the same order; and it is
// trusted only while it holds the box, on the same layers, in an unchanged world.
#include <gtest/gtest.h>

#include "app/autoplayer.h"
#include "player/surroundings.h"
#include "tests/support/game_fixture.h"

namespace gameplay {
namespace {

using platform::PhysicsWorld;
using platform::Vec2;

class SurroundingsTest : public GameTest {};

TEST_F(SurroundingsTest, APickedOutBoxGetsWhatGatheringItGets) {
    ASSERT_TRUE(Build("", 3));
    scene().CreateObject("Session").AddComponent<skyswing::Autoplayer>();
    PhysicsWorld& physics = scene().physics();
    const std::uint32_t mask = player->mask;
    skyswing::Surroundings around;
    PhysicsWorld::RayCandidates picked, gathered;
    int nonEmpty = 0;
    for (int i = 0; i < 200; ++i) {
        Steps(5);
        const Vec2 p = PlayerPosition().XY();
        around.lower = p - Vec2{40, 300};
        around.upper = p + Vec2{40, 30};
        physics.GatherRayCandidates(around.lower, around.upper, mask, around.candidates);
        // Boxes of the sweep's and the feet's size, and one whose edge runs along a roof's.
        for (const auto& [lower, upper] : {std::pair{p, p + Vec2{24, 24}}, std::pair{p - Vec2{0.1f, 2.5f}, p},
                                          std::pair{p - Vec2{30, 200}, p + Vec2{-5, -3}}}) {
            ASSERT_TRUE(around.Holds(lower, upper, mask, physics.revision()));
            around.PickOut(lower, upper, picked);
            physics.GatherRayCandidates(lower, upper, mask, gathered);
            ASSERT_EQ(picked.found.size(), gathered.found.size());
            for (std::size_t k = 0; k < picked.found.size(); ++k) {
                EXPECT_EQ(picked.found[k].proxy, gathered.found[k].proxy);
                EXPECT_EQ(picked.found[k].lowerY, gathered.found[k].lowerY);
            }
            EXPECT_EQ(picked.lowerX, gathered.lowerX);
            EXPECT_EQ(picked.upperY, gathered.upperY);
            EXPECT_EQ(picked.revision, gathered.revision);
            nonEmpty += picked.found.empty() ? 0 : 1;
        }
    }
    EXPECT_GT(nonEmpty, 100);

    const Vec2 p = PlayerPosition().XY();
    EXPECT_FALSE(around.Holds(p, around.upper + Vec2{0, 1}, mask, physics.revision()));  // reaches past it
    EXPECT_FALSE(around.Holds(p, p, ~mask, physics.revision()));  // other layers
    Steps(1);
    EXPECT_FALSE(around.Holds(p, p, mask, physics.revision()));  // the world moved on
}

}  // namespace
}  // namespace gameplay
