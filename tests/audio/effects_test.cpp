// The sound effects in the real scene: what each watcher plays, when it re-arms, at which pitch.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "audio/drone_sounds.h"
#include "audio/player_sounds.h"
#include "audio/reward_sounds.h"
#include "audio/sound_bank.h"
#include "enemies/drone.h"
#include "platform/audio/audio_output.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics_world.h"
#include "scene/template_store.h"
#include "shop/coin.h"
#include "shop/currency_manager.h"
#include "shop/customisation_box.h"
#include "tests/support/game_fixture.h"

namespace {

using skyswing::GameSounds;

// One sound the mixer was asked to play. The clip pointer serves only to compare identity and owns
// nothing.
struct Played {
    const platform::AudioClip* clip;
    float pitch;
    bool oneShot;
};

// Builds the real game scene and records each play request through the mixer's observer. A test
// changes some state, steps the frames its watcher needs, and then checks what Take hands over,
// which also empties the record for the next step.
class EffectsTest : public gameplay::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(Build());
        auto mixer = scene().FindObjectOfType<platform::AudioOutput>()->mixer;
        mixer->SetPlayObserver([this](const platform::AudioMixer::PlayEvent& e) { played.push_back({e.clip, e.pitch, e.oneShot}); });
        // Whatever the scene plays while it starts up is dropped, so a test counts only the sounds
        // it causes.
        Frames(2);
        played.clear();
    }
    // The clips asked for since the last call.
    std::vector<Played> Take() { return std::exchange(played, {}); }
    // Compares addresses, so another clip with equal samples does not match.
    [[nodiscard]] static bool Is(const Played& p, const platform::ClipRef& clip) { return p.clip == clip.get(); }
    template <typename T>
    T& On(const std::string& object) {
        // The object must exist and carry a T, since the result is dereferenced unchecked.
        return *Object(object).GetComponent<T>();
    }
    // Each call makes a new drone from the template, so no chase or alert state carries over from
    // an earlier one.
    platform::GameObject& Drone() {
        auto* store = scene().FindObjectOfType<skyswing::TemplateStore>(true);
        return scene().Instantiate(*store->Find("Drone"), {400, 30, 0});
    }

    std::vector<Played> played;
};

TEST_F(EffectsTest, TheRopeWhistlesByItsLength) {
    // The pitch falls by 0.007 per unit of rope from 1.375: a length of 100 gives 1.375 - 0.7 =
    // 0.675, and 10 gives 1.305. A hit point at the origin counts as a miss and gets 1.2, whatever
    // the distance to the runner.
    const struct {
        platform::Vec2 hit;
        float pitch;
    } cases[] = {{{0, 0}, 1.2f}, {{100, 0}, 0.675f}, {{0, 50}, 1.025f}, {{10, 0}, 1.305f}};
    scene().time().timeScale = 0;  // the runner stands still while the lengths are measured
    const platform::Vec2 at = player->transform().position().XY();
    // The offsets lie in the plane, so they equal the rope length only while the runner is at z 0.
    ASSERT_EQ(player->transform().position().z, 0);
    for (const auto& c : cases) {
        // Measured from where the runner stands, except the miss at the origin.
        player->hit.point = c.hit.SqrLength() > 0 ? at + c.hit : c.hit;
        player->ropeActive = true;
        Frames(1);
        const auto p = Take();
        ASSERT_EQ(p.size(), 2u);
        EXPECT_TRUE(Is(p[0], GameSounds().grapples[0]));
        EXPECT_FALSE(Is(p[1], GameSounds().grapples[0]));  // a variation, never the base again
        EXPECT_NEAR(p[0].pitch, c.pitch, 1e-4);
        EXPECT_NEAR(p[1].pitch, c.pitch, 1e-4);
        Frames(3);
        EXPECT_TRUE(Take().empty());  // one whip per rope
        // A frame without a rope re-arms the whip for the next case.
        player->ropeActive = false;
        Frames(1);
    }
}

TEST_F(EffectsTest, AFlipSoundsOnceAndReArmsWhenTheRunnerCanJumpAgain) {
    // The second round proves that a single frame with canJump set is enough to re-arm the sound.
    for (int round = 0; round < 2; ++round) {
        player->canJump = false;
        Frames(3);
        const auto p = Take();
        ASSERT_EQ(p.size(), 1u);
        EXPECT_GE(p[0].pitch, 0.9f);
        EXPECT_LE(p[0].pitch, 1.15f);
        player->canJump = true;
        Frames(1);
    }
}

TEST_F(EffectsTest, DeathSoundsOnTheFirstDeadlyHitUntilRespawn) {
    // Hands a collision straight to the script without any physics step; only the collider, and
    // through it the tag, is filled in.
    auto contact = [this](const char* tag) {
        auto& o = scene().CreateObject(tag);
        o.SetTag(tag);
        auto& box = o.AddComponent<platform::BoxCollider2D>();
        platform::Collision2D hit;
        hit.collider = &box;
        On<skyswing::PlayerDeathAudioScript>("Player").OnCollisionEnter(hit);
        return Take();
    };
    // Floor and roof are harmless and must not use up the one death sound, which the ground hit
    // then still plays.
    EXPECT_TRUE(contact("Floor").empty());
    EXPECT_TRUE(contact("Roof").empty());
    auto ground = contact("Ground");
    ASSERT_EQ(ground.size(), 1u);
    EXPECT_TRUE(Is(ground[0], GameSounds().deaths[0]));
    // The wall is deadly too, but stays silent because the ground hit has already sounded;
    // RespawnBool arms the script again.
    EXPECT_TRUE(contact("Wall").empty());
    On<skyswing::PlayerDeathAudioScript>("Player").RespawnBool();
    auto wall = contact("Wall");
    ASSERT_EQ(wall.size(), 1u);
    EXPECT_TRUE(Is(wall[0], GameSounds().deaths[1]));
}

TEST_F(EffectsTest, EachMultiplierStepPlaysItsClipAndTheComboNeedsTwoFramesAt5x) {
    const auto& clips = GameSounds().multiplier;
    // Expects exactly one sound per change. The clip index is the new multiplier less one, so
    // arriving at 2 plays clips[1] from either side.
    auto step = [&](const std::function<void(skyswing::GameManager&)>& change, std::size_t clip) {
        change(*gm);
        Frames(1);
        const auto p = Take();
        ASSERT_EQ(p.size(), 1u);
        EXPECT_TRUE(Is(p[0], clips[clip]));
    };
    using GM = skyswing::GameManager;
    step(&GM::ChangeMultiplier, 1);  // 1 to 2
    step(&GM::ChangeMultiplier, 2);
    step(&GM::ReduceMultiplier, 1);  // 3 to 2: the same clip as the rise
    step(&GM::ChangeMultiplier, 2);
    step(&GM::ChangeMultiplier, 3);
    auto& multiplier = On<skyswing::MultiplierAudioScript>("CNV_UI");
    // Goes from 4 to 5; the sound of that step is thrown away so that only the combo is counted
    // below.
    gm->ChangeMultiplier();
    Frames(1);
    Take();
    multiplier.ComboPlay();  // the frame that first saw 5x
    EXPECT_TRUE(Take().empty());
    Frames(1);
    multiplier.ComboPlay();
    const auto combo = Take();
    ASSERT_EQ(combo.size(), 1u);
    EXPECT_TRUE(Is(combo[0], clips[5]));
    step(&GM::ResetMultiplier, 0);  // the end of a run
}

TEST_F(EffectsTest, ADroneExplodesAlwaysButReportsAComboOnlyIfItNeverChased) {
    // Four steps from 1 reach 5, the multiplier at which a combo can sound.
    for (int i = 0; i < 4; ++i) gm->ChangeMultiplier();
    Frames(3);
    // A drone's `chasing` stays set from its first chase frame on, so one that chased earlier is
    // still chasing when it is destroyed.
    for (const bool chased : {false, true}) {
        auto& drone = Drone();
        auto* brain = drone.GetComponent<skyswing::Drone>();
        Frames(2);
        Take();
        if (chased) {
            brain->chasing = true;
            Frames(1);
            const auto alert = Take();
            ASSERT_EQ(alert.size(), 1u);
            EXPECT_TRUE(Is(alert[0], GameSounds().droneAlert));
            Frames(3);
            EXPECT_TRUE(Take().empty());  // a drone alerts once
        }
        gm->ChangeMultiplier();  // keeps the step at 5
        // The combo needs the multiplier to have been at 5 for two frames.
        Frames(2);
        Take();
        drone.GetComponent<skyswing::DroneAudioScript>()->DroneDestroyed();
        const auto p = Take();
        // The explosion comes first in both cases. The drone that never chased adds the combo as
        // the last of three sounds; the one that chased stops at two.
        ASSERT_EQ(p.size(), chased ? 2u : 3u);
        EXPECT_TRUE(Is(p[0], GameSounds().droneExplosion));
        EXPECT_EQ(!chased, Is(p.back(), GameSounds().multiplier[5]));
    }
}

TEST_F(EffectsTest, SpottingBeepsRiseOverTheFirstThreeAndFallSilentWithTheDrone) {
    auto& drone = Drone();
    Frames(2);
    auto* spot = drone.FindChild("SpotBeeper")->GetComponent<skyswing::DroneSpotAudioScript>();
    // The expected pitches are relative to the beeper's own starting pitch, which is read before
    // the first beep can raise it.
    const float p0 = spot->pitch;
    Take();
    std::vector<float> pitches;
    for (int k = 0; k < 5; ++k) {
        spot->DroneSpot();
        // at(0) throws if no beep was recorded, so a silent call fails the test instead of reading
        // past the end.
        pitches.push_back(Take().at(0).pitch);
    }
    // The second beep adds 0.04 and the third another 0.08, which makes 0.12 in all; later beeps
    // stay there.
    const std::vector<float> want = {p0, p0 + 0.04f, p0 + 0.12f, p0 + 0.12f, p0 + 0.12f};
    for (std::size_t k = 0; k < want.size(); ++k) EXPECT_NEAR(pitches[k], want[k], 1e-5);
    drone.GetComponent<skyswing::Drone>()->alive = false;
    Frames(1);
    // Drops anything that played in the frame of the drone's death, so the check covers only the
    // beep asked for next.
    Take();
    spot->DroneSpot();
    EXPECT_TRUE(Take().empty());
}

TEST_F(EffectsTest, CoinsWithinTheRateLimitGiveOneSoundAndAPauseHoldsTheBlock) {
    auto* store = scene().FindObjectOfType<skyswing::TemplateStore>(true);
    auto& holder = Object("CoinInstances");
    std::vector<skyswing::Coin*> coins;
    for (int k = 0; k < 4; ++k)
        coins.push_back(scene().Instantiate(*store->Find("Coin"), {300.0f + 5 * k, 40, 0}, {}, &holder).GetComponent<skyswing::Coin>());
    Frames(2);
    Take();
    // Two coins in one frame give one sound, so the block is shared between coins and not kept by
    // each.
    coins[0]->collected = coins[1]->collected = true;
    Frames(1);
    auto p = Take();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_TRUE(Is(p[0], GameSounds().coinPickup));
    coins[2]->gameObject().GetComponent<skyswing::CoinCollectAudioScript>()->CoinCollect();  // a bank inside the block
    EXPECT_TRUE(Take().empty());
    Frames(3);  // 0.05 s: the block is over
    coins[2]->gameObject().GetComponent<skyswing::CoinCollectAudioScript>()->CoinCollect();
    ASSERT_EQ(Take().size(), 1u);
    // The sound just heard has started a new block, which the pause must hold for all of the 30
    // frames.
    scene().time().timeScale = 0;
    Frames(30);
    coins[3]->collected = true;
    Frames(1);
    EXPECT_TRUE(Take().empty());  // the block does not run down while paused
    scene().time().timeScale = 1;
    // Four frames are about 0.067 s, longer than the 0.05 s block. The single sound that follows
    // also shows that the pickup silenced during the pause is not played late.
    Frames(4);
    coins[3]->gameObject().GetComponent<skyswing::CoinCollectAudioScript>()->CoinCollect();
    EXPECT_EQ(Take().size(), 1u);
}

TEST_F(EffectsTest, TheShopSoundsAPurchaseWithExactlyThePriceInTheWallet) {
    skyswing::CustomisationBox* box = nullptr;
    // Needs a box that is still locked and costs something; the last one found is used.
    for (auto* b : scene().FindObjectsOfType<skyswing::CustomisationBox>(true))
        if (!b->unlocked && b->price > 0) box = b;
    ASSERT_NE(box, nullptr);
    auto press = [&] {
        box->gameObject().GetComponent<platform::UIButton>()->onClick();
        return Take();
    };
    auto* wallet = skyswing::CurrencyManager::Instance;
    // One coin short: the refusal sounds and the box stays locked. The exact price is then enough
    // to buy it.
    wallet->coinCount = box->price - 1;
    auto refused = press();
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_TRUE(Is(refused[0], GameSounds().shop[2]));
    EXPECT_FALSE(box->unlocked);
    wallet->coinCount = box->price;
    auto bought = press();
    ASSERT_EQ(bought.size(), 1u);
    EXPECT_TRUE(Is(bought[0], GameSounds().shop[1]));
    EXPECT_TRUE(box->unlocked);
    // Pressing a box that is already unlocked chooses it, with a clip of its own.
    auto chosen = press();
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_TRUE(Is(chosen[0], GameSounds().shop[0]));
}

}  // namespace
