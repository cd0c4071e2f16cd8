// What the character's contacts do, how a run ends (walls, the stuck check), what survives a
// restart, and how the level's sections are drawn, placed, retired and numbered.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/game_fixture.h"
#include "tests/support/rig.h"
#include "world/section_deletion.h"
#include "world/section_identifier.h"

namespace gameplay {
namespace {

using platform::Vec2;

// Tests on ContactsRig build their own small Rig; those on Contacts and Level play the built game
// through GameTest.
class ContactsRig : public IsolatedTest {};
class Contacts : public GameTest {};
class Level : public GameTest {};

// The contact with the old floor ends after the restart has dropped it from the list, so that
// ending must not take the new roof's entry with it.
TEST_F(ContactsRig, CollisionEndingWithAnUnrecordedColliderChangesNothing) {
    Rig rig({.playerAt = {50, 1}});
    rig.Box("Floor", {50, -0.5f}, {20, 1});
    auto& restartRoof = rig.Box("Floor", {0, 12.5f}, {20, 1});
    ASSERT_TRUE(rig.StepsUntil([&] { return rig.player->onFloor; }, 20));
    // The restart forgets the roof it stood on and moves the character onto another one.
    rig.gameOver->ResetGame();
    // Steps are needed for physics to report the lost contact and the new one; exactly one entry
    // may remain.
    rig.Steps(2);
    ASSERT_EQ(rig.player->_touchingColliders.size(), 1u);
    EXPECT_EQ(rig.player->_touchingColliders[0].Get(), restartRoof.GetComponent<platform::Collider2D>());
}

// A check that finds the runner moving must leave the run alive and clear checkingStuck, or no
// later check could start and a runner held by the barrier would never die.
TEST_F(Contacts, StuckCheckFindingSpeedOnlyClearsItsFlagAndTheNextSlowStepStartsAnother) {
    BuildWith(TestSection{}.With({"Floor", "barrier", 55, kRoofTop, 57, 30}));
    StartRun();
    log_.Clear();
    ASSERT_TRUE(FramesUntil([&] { return player->checkingStuck; }, 1));  // slow at the start
    // Long enough for the first check to finish: its flag is down again afterwards, while the log
    // shows that no second one began.
    Seconds(4.1);
    EXPECT_EQ(log_.Count("checking if stuck"), 1);
    EXPECT_TRUE(player->playerAlive);
    EXPECT_FALSE(player->checkingStuck);
    // Against the barrier the runner stops: a new check, and this one ends the run.
    ASSERT_TRUE(FramesUntil([&] { return player->checkingStuck; }, 4));
    ASSERT_TRUE(FramesUntil([&] { return !player->playerAlive; }, 5));
    EXPECT_EQ(log_.Count("checking if stuck"), 2);
    ASSERT_EQ(player->counters().deaths.size(), 1u);
    EXPECT_EQ(player->counters().deaths[0].cause, "stuck");
}

TEST_F(ContactsRig, NoAnchorAfterARestartUntilARayHits) {
    Rig rig({.playerAt = {0, 20}, .gravity = 0});
    // The bar lies 10 units from the character at 60 degrees: 10 cos 60 = 5 across and 10 sin 60 =
    // 8.66 above height 20. Without gravity the character does not fall away from it.
    auto& bar = rig.Box("Untagged", {5, 28.66f}, {0.05f, 0.05f});
    rig.Steps(2);
    ASSERT_FALSE(skyswing::IsZero(rig.player->target));
    // Switched off before the restart, so no ray can find it again and a leftover target could
    // only come from the earlier sweep.
    bar.SetActive(false);
    rig.gameOver->ResetGame();
    EXPECT_TRUE(skyswing::IsZero(rig.player->target));
    rig.Press();
    rig.Steps(30);
    EXPECT_TRUE(rig.player->buttonHeld);
    EXPECT_FALSE(rig.player->ropeActive);
    // Holding the button without an anchor must not count as a swing either.
    EXPECT_EQ(rig.player->counters().swings, 0);
}

// A repeated draw moves up by one, except at the last index, where it moves down: 2 after 2 of 3
// gives 1, while 0 after 0 gives 1. A draw that differs is kept, and with a single choice the
// repeat is unavoidable.
TEST(AvoidRepeat, TakesTheNeighbourOfARepeatedDraw) {
    struct Case {
        int draw, previous, count, taken;
    } cases[] = {{2, 2, 3, 1}, {0, 0, 3, 1}, {1, 1, 3, 2}, {1, 0, 3, 1}, {0, 0, 1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(skyswing::AvoidRepeat(c.draw, c.previous, c.count), c.taken)
            << c.draw << " after " << c.previous << " of " << c.count;
}

// The template names of the placed sections, in placing order.
std::vector<std::string> PlacedSections(const platform::Scene& scene) {
    std::vector<std::string> names;
    for (auto* s : scene.FindObjectsOfType<skyswing::SectionDeletion>()) names.push_back(s->gameObject().name());
    return names;
}

TEST_F(Level, NoTemplateComesTwiceInARow) {
    WriteSection(sections_.Path(), "a.tmj", {});
    WriteSection(sections_.Path(), "b.tmj", {});
    WriteSection(sections_.Path(), "c.tmj", {});
    ASSERT_TRUE(Build(sections_.Path(), 3));
    Frames(1);
    for (int i = 0; i < 12; ++i) {
        spawner->SpawnWall();
        // Just over the two-second cooldown, so each of the 12 calls places a section; with the
        // first one that makes 13. The run is not started here, and the sections all remain
        // although 25.2 seconds pass.
        Seconds(2.1);
    }
    const auto names = PlacedSections(scene());
    ASSERT_EQ(names.size(), 13u);
    EXPECT_EQ(names[0], "section_a");
    for (std::size_t i = 1; i < names.size(); ++i) EXPECT_NE(names[i], names[i - 1]) << i;
}

TEST_F(Level, TriggersWithinTheCooldownPlaceOneSection) {
    BuildWith({});
    Frames(1);
    spawner->SpawnWall();
    Seconds(1.9);
    // Refused, as only 1.9 seconds have passed since the last placement. The next call comes 2.1
    // seconds after that placement and succeeds, which shows that a refused call does not restart
    // the cooldown.
    spawner->SpawnWall();
    EXPECT_EQ(PlacedSections(scene()).size(), 2u);
    Seconds(0.2);
    spawner->SpawnWall();
    ASSERT_EQ(PlacedSections(scene()).size(), 3u);
    // The first section stands at 105 and the two placed after it advance 200 each: 105 + 2 * 200
    // = 505.
    EXPECT_EQ(spawner->lastWall->transform().position(), (platform::Vec3{505, 0, 0}));
}

TEST_F(Level, SectionPlacedWhileDeadOutlivesItsTimeUntilTheReset) {
    BuildWith(TestSection{}.With({"Wall", "wall", -70, kRoofTop, -68, 40}));
    StartRun();
    spawner->SpawnWall();
    // Handles are kept because lastWall moves on with the next placement; a handle tests false
    // once its object is destroyed.
    platform::Handle<platform::GameObject> whileAlive = spawner->lastWall.Get();
    ASSERT_TRUE(FramesUntil([&] { return !player->playerAlive; }, 4));
    Seconds(2);
    spawner->SpawnWall();
    platform::Handle<platform::GameObject> whileDead = spawner->lastWall.Get();
    // Proves that the second call really placed a section and was not swallowed by the cooldown.
    ASSERT_NE(whileDead.Get(), whileAlive.Get());
    // Past the fifteen seconds a section lasts in a live run, for both sections.
    Seconds(16);
    EXPECT_TRUE(whileDead);
    EXPECT_TRUE(whileAlive);  // the character was dead when its time came, too

    // Taken before the reset, which points firstSection at a new object.
    platform::Handle<platform::GameObject> first = spawner->firstSection.Get();
    gameOver->ResetGame();
    Frames(1);
    // The restart clears every placed section and lays a new first one.
    EXPECT_FALSE(whileDead);
    EXPECT_FALSE(whileAlive);
    EXPECT_FALSE(first);
    ASSERT_TRUE(spawner->firstSection);
    EXPECT_EQ(spawner->firstSection->transform().position(), (platform::Vec3{105, 0, 0}));
    EXPECT_FALSE(spawner->firstSection->GetComponent<skyswing::SectionDeletion>()->shouldDespawn);
    EXPECT_EQ(PlacedSections(scene()).size(), 1u);
}

TEST_F(Level, SectionRetiresAfterFifteenSecondsWhileTheCharacterLives) {
    BuildWith({});
    StartRun();
    spawner->SpawnWall();
    platform::Handle<platform::GameObject> placed = spawner->lastWall.Get();
    // The two waits bracket the limit: still there at 14.9 seconds, gone at 15.1.
    Seconds(14.9);
    EXPECT_TRUE(placed);
    Seconds(0.2);
    // A dead character would keep the section in place, so the run must still be going for the
    // removal to mean anything.
    ASSERT_TRUE(player->playerAlive);
    EXPECT_FALSE(placed);
}

TEST_F(Level, PassingTheSpawnerTriggerPlacesTheNextSectionAndNumbersIt) {
    BuildWith(TestSection{}.Spawner("spawner_12_extra", -80));
    StartRun();
    EXPECT_EQ(PlacedSections(scene()).size(), 1u);
    // The number comes from the trigger's name, and the same pass raises the section count from
    // one to two.
    ASSERT_TRUE(FramesUntil([&] { return player->currentSection == 12; }, 5));
    EXPECT_EQ(PlacedSections(scene()).size(), 2u);
}

// The number is the piece after the first '_', and empty pieces count: "spawner__4" splits into
// "spawner", "" and "4", so its second piece is empty and the result is 0, not 4.
TEST_F(IsolatedTest, SectionNumberFromTheTriggerName) {
    struct Case {
        const char* name;
        int identifier;
        std::size_t pieces;
    } cases[] = {{"spawner_12_extra", 12, 3}, {"spawner_3", 3, 2}, {"spawner_extra", 0, 2}, {"spawner", 0, 1},
                 {"spawner__4", 0, 3}};
    platform::Scene scene;
    std::vector<skyswing::SectionIdentifier*> ids;
    for (const Case& c : cases) ids.push_back(&scene.CreateObject(c.name).AddComponent<skyswing::SectionIdentifier>());
    platform::FrameLoop(scene).RunFrame(1.0 / 60);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(ids[i]->identifier, cases[i].identifier);
        EXPECT_EQ(ids[i]->splitArray.size(), cases[i].pieces);
    }
    EXPECT_EQ(log_.Count("Section trigger 'spawner_extra' has no number after its first '_'; counting it as section 0"), 1);
}

TEST_F(Level, RefusesToBuildWithFewerThanTwoPlayableMaps) {
    struct Case {
        int valid;
        bool broken;
        bool builds;
    } cases[] = {{0, false, false}, {1, true, false}, {2, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.valid);
        // Each case gets its own folder, so maps from one case cannot add to the count of the
        // next.
        ScratchFolder dir("maps" + std::to_string(c.valid));
        for (int i = 0; i < c.valid; ++i) WriteSection(dir.Path(), "m" + std::to_string(i) + ".tmj", {});
        // A lone brace is not valid JSON, so this map must not count as playable: one good map
        // beside it still makes only 1. The temporary stream closes at the end of the statement,
        // so the text is on disk before Build reads the folder.
        if (c.broken) std::ofstream(dir.Path() + "/broken.tmj") << "{";
        // Cleared so that a refusal logged by an earlier case cannot satisfy this one.
        log_.Clear();
        EXPECT_EQ(Build(dir.Path()), c.builds);
        if (!c.builds) {
            EXPECT_TRUE(log_.Contains("Only " + std::to_string(c.valid) + " playable section maps in " + dir.Path() +
                                      "; the level needs at least 2."));
        }
        DropScene();
    }
}

}  // namespace
}  // namespace gameplay
