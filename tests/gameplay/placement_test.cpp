// Coin and drone placement in sections: how many copies go down, where, under which holder,
// what a missing template or a section without points does, and what a retired section leaves.
#include <gtest/gtest.h>

#include <set>

#include "enemies/drone.h"
#include "platform/loop/frame_loop.h"
#include "scene/coin_template.h"
#include "scene/section_templates.h"
#include "scene/template_store.h"
#include "tests/support/game_fixture.h"
#include "world/passed_children_removal.h"
#include "world/placement_spawning.h"
#include "world/section_deletion.h"

namespace gameplay {
namespace {

using platform::GameObject;
using platform::Vec3;

// The cases on this fixture build their own small scenes and take only the captured log, log_,
// from the base.
class Placement : public IsolatedTest {};

// One spawner with `points` points under a section placed at x 300, in a scene of its own.
struct SpawnerScene {
    // Everything is wired before the single frame at the end, because the spawner places its
    // copies during that frame. A test can read the holder's children as soon as the constructor
    // returns.
    SpawnerScene(bool coins, int points, std::uint64_t seed) : scene(seed) {
        copy.name = "Copy";
        copy.build = [](platform::Scene& s) -> GameObject& { return s.CreateObject("Copy"); };
        holder = &scene.CreateObject(coins ? "CoinInstances" : "DroneInstances");
        auto& section = scene.CreateObject("Section");
        section.transform().SetPosition({300, 0, 0});
        auto& spawner = scene.CreateObject("Spawner", &section);
        // Points stand 10 apart at height 20 under the spawner, so with the section at 300, point
        // 2 is at world x 320.
        for (int i = 0; i < points; ++i)
            scene.CreateObject("Point" + std::to_string(i), &spawner)
                .transform()
                .SetLocalPosition({static_cast<float>(i) * 10, 20, 0});
        if (coins) spawner.AddComponent<skyswing::CoinSpawning>().coins = &copy;
        else spawner.AddComponent<skyswing::DroneSpawning>().drone = &copy;
        platform::FrameLoop(scene).RunFrame(1.0 / 60);
    }
    platform::Scene scene;
    platform::ObjectTemplate copy;
    GameObject* holder = nullptr;
};

// Each case is run over 60 fixed seeds, and the smallest and largest counts seen must equal the
// ends of the range. A spawner that never reached an end fails just like one that went past it.
TEST_F(Placement, CountsStayInTheirRangeWithOneCopyPerPoint) {
    struct Case {
        bool coins;
        int points, fewest, most;
    } cases[] = {
        {true, 5, 1, 4},  {false, 5, 1, 3}, {false, 2, 1, 1}, {true, 2, 1, 1},
        // Too few points for the rule: one copy on the only point, nothing without points.
        {true, 1, 1, 1},  {false, 1, 1, 1}, {true, 0, 0, 0},  {false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.coins ? "coins, " : "drones, ") + std::to_string(c.points) + " points");
        // The set is ordered, so its first and last elements are the fewest and most copies seen
        // over the seeds.
        std::set<std::size_t> counts;
        for (std::uint64_t seed = 1; seed <= 60; ++seed) {
            SpawnerScene s(c.coins, c.points, seed);
            const auto& placed = s.holder->children();
            counts.insert(placed.size());
            std::set<float> xs;
            for (GameObject* copy : placed) {
                const Vec3 at = copy->transform().position();
                xs.insert(at.x);
                EXPECT_EQ(at.y, 20);
                EXPECT_EQ(static_cast<int>(at.x - 300) % 10, 0);  // on a point, in world space
            }
            // Equal x values collapse in the set, so it is smaller than the number of copies when
            // two share a point.
            EXPECT_EQ(xs.size(), placed.size()) << "two copies on one point";
        }
        EXPECT_EQ(*counts.begin(), static_cast<std::size_t>(c.fewest));
        EXPECT_EQ(*counts.rbegin(), static_cast<std::size_t>(c.most));
    }
    // The log gathers over the whole test: the two cases with 0 points each write one line per
    // seed, 120 in all.
    EXPECT_EQ(log_.Count("Spawner has no placement points; nothing placed"), 2 * 60);
}

// Only the drone template is left out of the store. The coins are the control: they must still be
// placed although the drones beside them cannot be.
TEST_F(Placement, MissingTemplateIsLoggedOnceAndItsCopiesSkipped) {
    platform::Scene scene(4);
    skyswing::TemplateStore& store = scene.CreateObject("Templates").AddComponent<skyswing::TemplateStore>();
    GameObject& coins = scene.CreateObject("CoinInstances");
    GameObject& drones = scene.CreateObject("DroneInstances");
    world::SectionMap map;
    map.name = "m";
    map.coinPoints = {{-50, 14}, {-40, 14}, {-30, 14}};
    map.dronePoints = {{20, 30}, {40, 30}, {60, 30}};
    // The section template is made before the coin template is added, yet coins appear, so the
    // store is searched when copies are placed.
    const auto* section = store.Add(skyswing::MakeSectionTemplate(map, &store));
    store.Add(skyswing::MakeCoinTemplate());
    platform::FrameLoop loop(scene);
    // Three sections ask for the missing drone, so a message written per section would be counted
    // 3 times instead of once.
    for (int i = 0; i < 3; ++i) {
        scene.Instantiate(*section, {static_cast<float>(i) * 200, 0, 0});
        loop.RunFrame(1.0 / 60);
    }
    EXPECT_EQ(log_.Count("No object template named \"Drone\"; nothing is placed from it"), 1);
    EXPECT_TRUE(drones.children().empty());
    // Each section has three coin points and places at least one coin, so three sections give at
    // least 3.
    EXPECT_GE(coins.children().size(), 3u);
}

// These cases need the whole built level, with its player, wall spawner and template store.
class LevelPlacement : public GameTest {};

TEST_F(LevelPlacement, RetiredSectionLeavesItsCoins) {
    BuildWith({});
    StartRun();
    spawner->SpawnWall();
    // The handle tests false once the section is destroyed, so it can still be asked after the
    // retirement. The section's x is copied out now because the second count needs it when the
    // section is gone.
    platform::Handle<GameObject> section = spawner->lastWall.Get();
    const float sectionX = section->transform().position().x;
    Frames(1);
    // Coins hang under the shared holder, not under their section, so they are matched by lying
    // within 110 of where the section stood.
    auto coinsOf = [&] {
        int n = 0;
        for (GameObject* c : Object("CoinInstances").children())
            if (std::abs(c->transform().position().x - sectionX) < 110) ++n;
        return n;
    };
    const int placed = coinsOf();
    ASSERT_EQ(placed, 1);  // two points: one coin
    // Here the retirement alone is watched, not the copies' own removal once far behind.
    Object("CoinInstances").GetComponent<skyswing::PassedChildrenRemoval>()->behind = 1e9f;
    Seconds(15.1);
    ASSERT_FALSE(section);
    EXPECT_EQ(coinsOf(), placed);
}

// Four copies start 60 behind the runner, then three are moved to 400 behind. The coin left near
// shows that distance matters, and the far drone that is chasing shows the exception.
TEST_F(LevelPlacement, CopiesLeftFarBehindGoButAChasingDroneStays) {
    BuildWith({});
    StartRun();
    const auto& store = *Object("Templates").GetComponent<skyswing::TemplateStore>();
    const float runnerX = player->transform().position().x;
    // Returns a handle, so the test can ask later whether the copy still exists.
    auto place = [&](const char* name, const char* holder) {
        return platform::Handle<GameObject>(
            &scene_->Instantiate(*store.Find(name), {runnerX - 60, 40, 0}, {}, &Object(holder)));
    };
    const auto farCoin = place("Coin", "CoinInstances"), nearCoin = place("Coin", "CoinInstances");
    const auto idleDrone = place("Drone", "DroneInstances"), chaser = place("Drone", "DroneInstances");
    Frames(1);  // the drones start
    chaser->GetComponent<skyswing::Drone>()->chasing = true;
    for (const auto& copy : {farCoin, idleDrone, chaser}) copy->transform().SetPosition({runnerX - 400, 40, 0});
    Seconds(1.1);
    EXPECT_FALSE(farCoin);
    EXPECT_FALSE(idleDrone);
    EXPECT_TRUE(nearCoin);
    EXPECT_TRUE(chaser);
}

}  // namespace
}  // namespace gameplay
