// How a hold feels: a press that finds an anchor swings through a whole arc before the rope
// lets go by itself, and then flies on.
#include <gtest/gtest.h>

#include "platform/render/sprite_renderer.h"
#include "tests/support/game_fixture.h"

namespace gameplay {
namespace {

class SwingFeelTest : public GameTest {};

// A rooftop, a gap and the next rooftop with a beam over the gap, as the shipped sections have
// them; the runner reaches the edge at running speed.
TEST_F(SwingFeelTest, AHeldButtonOnATypicalAnchorSwingsAFullArcThenFliesOn) {
    struct Case {
        float anchorHeight;  // beam's underside above the roof
        float gapStart, gapEnd;
        float speed;  // on the roof, before the edge
    } cases[] = {{14, -30, -6, 35}, {15, -30, -4, 45}, {15, -34, -8, 55}};
    for (const Case& c : cases) {
        SCOPED_TRACE("anchor " + std::to_string(c.anchorHeight) + " above the roof at speed " + std::to_string(c.speed));
        TestSection section;
        section.boxes = {{"Floor", "near_roof", -110, kRoofTop - 1, c.gapStart, kRoofTop},
                         {"Floor", "far_roof", c.gapEnd, kRoofTop - 1, 90, kRoofTop},
                         {"Floor", "beam", (c.gapStart + c.gapEnd) / 2 - 3, kRoofTop + c.anchorHeight,
                          (c.gapStart + c.gapEnd) / 2 + 3, kRoofTop + c.anchorHeight + 1}};
        BuildWith(section, section);
        StartRun();
        player->rB->SetVelocity({c.speed, 0});
        Press();
        ASSERT_TRUE(FramesUntil([&] { return player->ropeActive; }, 10));
        const double attached = scene().time().time;
        ASSERT_TRUE(FramesUntil([&] { return !player->ropeActive; }, 5));
        const double rope = scene().time().time - attached;
        // 0.8 s is 40 physics steps; the game clock sums them in floating point.
        EXPECT_GE(rope, 0.8 - 1e-9) << "the rope let go by itself after " << rope << " s";
        // Let go with the swing: the flight comes down on the far roof.
        Release();
        EXPECT_TRUE(FramesUntil([&] { return player->onFloor || !player->playerAlive; }, 4));
        EXPECT_TRUE(player->playerAlive);
        EXPECT_GT(PlayerPosition().x, 105 + c.gapEnd);
        DropScene();
    }
}

}  // namespace
}  // namespace gameplay

namespace gameplay {
namespace {

// A press that finds nothing is seen to search; one that finds an anchor shows the reticle.
TEST_F(SwingFeelTest, AHoldWithNoAnchorAheadShowsTheSearchAndStopsWithTheRelease) {
    TestSection open;  // a bare roof: nothing to reach
    BuildWith(open, open);
    StartRun();
    auto* cue = Object("SearchCue").GetComponent<platform::SpriteRenderer>();
    Seconds(0.5);
    EXPECT_FALSE(cue->enabled());
    Press();
    Seconds(0.3);
    EXPECT_TRUE(cue->enabled());
    const platform::Vec3 a = Object("SearchCue").transform().position();
    Seconds(0.2);
    EXPECT_NE(Object("SearchCue").transform().position().y - PlayerPosition().y, a.y - PlayerPosition().y)
        << "the cue scans the sweep";
    Release();
    Frames(1);
    EXPECT_FALSE(cue->enabled());
    DropScene();

    TestSection beam;
    beam.With({"Floor", "beam", -80, kRoofTop + 13, -74, kRoofTop + 14});
    BuildWith(beam, open);
    StartRun();
    cue = Object("SearchCue").GetComponent<platform::SpriteRenderer>();
    Press();
    ASSERT_TRUE(FramesUntil([&] { return player->ropeActive; }, 5));
    EXPECT_FALSE(cue->enabled());
    Release();
}

}  // namespace
}  // namespace gameplay
