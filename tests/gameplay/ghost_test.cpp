// The ghost of the best run on a seed: a later session's run on the same course is followed by
// a figure drawn where the best run's runner was drawn at the same run time; a better run
// replaces it and a worse one does not; the setting hides it at once; a damaged file gives no
// ghost and one log line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <functional>
#include <map>

#include "app/autoplayer.h"
#include "app/character_rig.h"
#include "app/ghost_runner.h"
#include "flow/game_settings.h"
#include "flow/top_runs_board.h"
#include "platform/core/regular_file.h"
#include "platform/core/tasks.h"
#include "platform/replay/recording.h"
#include "tests/support/game_fixture.h"

namespace gameplay {
namespace {

constexpr std::uint64_t kSeed = 7;

class Ghost : public GameTest {
protected:
    // A session as the game makes one: the runner dressed, the ghost added, the built-in player
    // when asked. The run starts as the menu's control starts it.
    void Session(bool autoplay, std::uint64_t seed = kSeed) {
        DropScene();
        ForgetInstances();
        save::SimpleSave::ResetForTests();
        ASSERT_TRUE(Build("", seed));
        skyswing::DressRunner(scene(), Object("Player"));
        ghost = &skyswing::AddGhost(scene());
        if (autoplay) scene().CreateObject("Session").AddComponent<skyswing::Autoplayer>();
        if (seed == kSeed) StartRun();
    }
    // Runs frames one physics step long until the first run is settled, noting where the
    // runner's body was after each step of the run.
    std::map<long, platform::Vec2> PlayFirstRun(double limit = 120) {
        std::map<long, platform::Vec2> body;
        for (int step = 0; step < limit * 50 && player->RunsSettled() == 0; ++step) {
            Steps(1);
            // The runner is drawn a step behind its body: the ghost shows this pose a step later.
            if (player->RunBegun() && player->playerAlive) body[RunStep() + 1] = player->rB->currentPosition();
        }
        EXPECT_GT(player->RunsSettled(), 0);
        scene().Quit();
        platform::Tasks::WaitIdle();
        return body;
    }
    // Physics steps since the run began.
    long RunStep() const { return static_cast<long>((scene().time().time - player->RunStartedAt()) / 0.02 + 1e-6); }
    skyswing::GhostTrack Kept() const {
        return skyswing::DecodeGhost(platform::ReadRegularFile(skyswing::GhostPath(kSeed), skyswing::MaxGhostFileBytes()));
    }

    skyswing::GhostRunner* ghost = nullptr;
};

TEST_F(Ghost, ALaterRunOnTheSeedIsFollowedWhereTheBestRunWasDrawn) {
    // The first session's run: no input, so the runner runs until the level stops it.
    Session(false);
    EXPECT_EQ(ghost->following(), nullptr) << "a seed never played has no ghost";
    const auto best = PlayFirstRun();
    ASSERT_GT(best.size(), 60u);
    const skyswing::GhostTrack first = Kept();
    EXPECT_EQ(first.poses.size(), static_cast<std::size_t>(first.Length() / 0.02 + 1.5));

    // The second session plays its own run; the ghost goes where the first one went, then fades.
    Session(true);
    int compared = 0;
    float apart = 0;  // how far your runner got from the ghost
    bool fadedOut = false;
    for (int step = 0; step < 60 * 50 && player->RunsSettled() == 0; ++step) {
        Steps(1);
        if (!player->RunBegun()) continue;
        ASSERT_NE(ghost->following(), nullptr);
        const platform::Vec2 g = Object("Ghost").transform().position().XY();
        const auto at = best.find(RunStep());
        if (ghost->visibility() == 1 && at != best.end() && std::next(at) != best.end()) {
            // Between two steps' poses by the frame's fraction, as the runner was drawn.
            const float alpha = loop_->accumulator().Alpha();
            const platform::Vec2 drawn = at->second + (std::next(at)->second - at->second) * alpha;
            EXPECT_NEAR(g.x, drawn.x, 1e-3f) << "run step " << at->first;
            EXPECT_NEAR(g.y, drawn.y, 1e-3f) << "run step " << at->first;
            apart = std::max(apart, (player->transform().position().XY() - g).Length());
            ++compared;
        }
        if (RunStep() > best.rbegin()->first + 25 && player->playerAlive) {
            EXPECT_EQ(ghost->visibility(), 0) << "the ghost is gone where its run ended";
            EXPECT_FALSE(ghost->figure->activeSelf());
            fadedOut = true;
        }
    }
    EXPECT_GT(compared, static_cast<int>(best.size()) - 25);
    EXPECT_GT(apart, 1.0f) << "the ghost follows the best run, not yours";
    EXPECT_TRUE(fadedOut) << "your run lasted " << RunStep() << " steps, the ghost's " << best.rbegin()->first;
}

TEST_F(Ghost, ABetterRunReplacesTheGhostAndAWorseOneDoesNot) {
    Session(false);
    PlayFirstRun();
    const int plain = Kept().score;
    Session(true);
    PlayFirstRun();
    const skyswing::GhostTrack better = Kept();
    ASSERT_GT(better.score, plain);
    Session(false);
    Seconds(1);
    EXPECT_NE(ghost->following(), nullptr);
    PlayFirstRun();
    EXPECT_EQ(Kept(), better);
}

TEST_F(Ghost, TheDaysCourseChosenOnTheMenuRacesItsOwnGhost) {
    Session(false);
    const auto best = PlayFirstRun();
    // Launched on another seed, the menu's daily control switches to the ghost's.
    Session(false, kSeed + 1);
    Frames(2);
    scene().FindObjectOfType<skyswing::TopRunsBoard>()->dailySeed = kSeed;
    menu->StartDaily();
    Seconds(3.5);
    ASSERT_NE(ghost->following(), nullptr);
    EXPECT_EQ(ghost->following()->seed, kSeed);
    EXPECT_EQ(ghost->visibility(), 1);
    const auto at = best.find(RunStep());
    ASSERT_NE(at, best.end());
    EXPECT_LT((Object("Ghost").transform().position().XY() - at->second).Length(), 1.0f);
}

TEST_F(Ghost, TheSettingHidesTheGhostAtOnceAndShowsItAgain) {
    Session(false);
    PlayFirstRun();
    Session(false);
    Seconds(1);
    ASSERT_EQ(ghost->visibility(), 1);
    skyswing::GameSettings s = skyswing::GameSettings::Current();
    s.ghost = false;
    skyswing::GameSettings::Apply(s);
    Steps(1);
    EXPECT_EQ(ghost->visibility(), 0);
    EXPECT_FALSE(ghost->figure->activeSelf());
    s.ghost = true;
    skyswing::GameSettings::Apply(s);
    Steps(1);
    EXPECT_EQ(ghost->visibility(), 1);
}

TEST_F(Ghost, ADamagedGhostFileGivesNoGhostAndOneLogLine) {
    Session(false);
    PlayFirstRun();
    auto bytes = platform::ReadRegularFile(skyswing::GhostPath(kSeed), skyswing::MaxGhostFileBytes());
    bytes[bytes.size() / 2] ^= 0x10;
    std::ofstream(skyswing::GhostPath(kSeed), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    log_.Clear();
    Session(false);
    Seconds(1);
    EXPECT_EQ(ghost->following(), nullptr);
    EXPECT_EQ(ghost->visibility(), 0);
    const auto texts = log_.Texts();
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(), [](const std::string& t) { return t.starts_with("No ghost"); }), 1)
        << ::testing::PrintToString(texts);
    // The run that follows is kept in its place.
    PlayFirstRun();
    EXPECT_NO_THROW((void)Kept());
}

TEST_F(Ghost, OnlyTheGhostsOfTheSeedsPlayedLastAreKept) {
    namespace fs = std::filesystem;
    const fs::path replays = fs::path(data_.Path()) / "replays";
    fs::create_directories(replays);
    const auto now = fs::file_time_type::clock::now();
    for (std::size_t i = 0; i < skyswing::kKeptGhosts + 5; ++i) {
        const fs::path other = replays / ("ghost-seed" + std::to_string(1000 + i) + ".skyghost");
        std::ofstream(other) << "another seed's ghost";
        fs::last_write_time(other, now - std::chrono::hours(100 - static_cast<int>(i)));
    }
    std::ofstream(replays / "best-seed1000.skyrec") << "not a ghost";
    Session(false);
    PlayFirstRun();
    EXPECT_TRUE(fs::exists(skyswing::GhostPath(kSeed)));
    std::size_t ghosts = 0;
    for (const auto& e : fs::directory_iterator(replays)) ghosts += e.path().extension() == ".skyghost";
    EXPECT_EQ(ghosts, skyswing::kKeptGhosts);
    EXPECT_FALSE(fs::exists(replays / "ghost-seed1005.skyghost")) << "the oldest go";
    EXPECT_TRUE(fs::exists(replays / "ghost-seed1006.skyghost"));
    EXPECT_TRUE(fs::exists(replays / "best-seed1000.skyrec"));
}

TEST_F(Ghost, AGhostThatCannotBeWrittenIsToldAndThePlayGoesOn) {
    std::ofstream(data_.Path() + "/replays") << "a file where the folder would go";
    Session(false);
    PlayFirstRun();
    EXPECT_GT(player->counters().deaths.size(), 0u);
    const auto texts = log_.Texts();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                            [](const std::string& t) { return t.starts_with("The ghost of this run could not be kept"); }))
        << ::testing::PrintToString(texts);
}

}  // namespace

namespace ghost_file {
namespace {

using skyswing::GhostPose;
using skyswing::GhostTrack;

GhostTrack TwoPoses() {
    GhostTrack t;
    t.version = "v";
    t.seed = 7;
    t.course = 42;
    t.score = 120;
    t.poses = {{{0, 10}, 350, 1, 0.2f, false, {}}, {{2, 12}, 10, 1, 0.4f, true, {9, 20}}};
    return t;
}

// Gives damaged bytes the check sum they would have had, so the reading goes past it.
std::vector<std::uint8_t> Sealed(std::vector<std::uint8_t> b) {
    b.resize(b.size() - 4);
    const std::uint32_t sum = platform::RecordingCheckSum(b);
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(sum >> (8 * i)));
    return b;
}

void Put(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) b.at(at + i) = static_cast<std::uint8_t>(v >> (8 * i));
}
std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }

TEST(GhostFile, ATrackReadsBackAsItWasWritten) {
    EXPECT_EQ(skyswing::DecodeGhost(skyswing::EncodeGhost(TwoPoses())), TwoPoses());
}

TEST(GhostFile, AnythingButAWholeSaneTrackIsRefused) {
    const auto good = skyswing::EncodeGhost(TwoPoses());
    // Offsets in a track of version "v": format 8, seed 14, course 22, score 30, step 34,
    // count 38, first pose 42 (x, y, rotation, state time, state and rope at 58, anchor 59).
    struct Case {
        const char* name;
        std::function<std::vector<std::uint8_t>()> bytes;
    };
    const std::vector<Case> cases{
        {"empty", [] { return std::vector<std::uint8_t>{}; }},
        {"another file", [] { return std::vector<std::uint8_t>(64, 'x'); }},
        {"cut short", [&] { return std::vector<std::uint8_t>(good.begin(), good.end() - 9); }},
        {"one byte flipped", [&] { auto b = good; b[46] ^= 0x08; return b; }},
        {"cut short, sealed", [&] { return Sealed(std::vector<std::uint8_t>(good.begin(), good.end() - 9)); }},
        {"another format", [&] { auto b = good; Put(b, 8, 1); return Sealed(b); }},
        {"negative score", [&] { auto b = good; Put(b, 30, 0x80000000u); return Sealed(b); }},
        {"no step", [&] { auto b = good; Put(b, 34, Bits(0)); return Sealed(b); }},
        {"more poses than it holds", [&] { auto b = good; Put(b, 38, 3); return Sealed(b); }},
        {"a huge count", [&] { auto b = good; Put(b, 38, 0xFFFFFFFFu); return Sealed(b); }},
        {"no poses", [&] { auto b = good; Put(b, 38, 0); b.erase(b.begin() + 42, b.end() - 4); return Sealed(b); }},
        {"a position that is not a number", [&] { auto b = good; Put(b, 42, Bits(NAN)); return Sealed(b); }},
        {"a position far out", [&] { auto b = good; Put(b, 46, Bits(1e30f)); return Sealed(b); }},
        {"a negative state time", [&] { auto b = good; Put(b, 54, Bits(-1)); return Sealed(b); }},
        {"an unknown state", [&] { auto b = good; b[58] = 6; return Sealed(b); }},
        {"an anchor that is not a number", [&] { auto b = good; Put(b, 59, Bits(NAN)); return Sealed(b); }},
        {"larger than any ghost", [] { return std::vector<std::uint8_t>(skyswing::MaxGhostFileBytes() + 1, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            (void)skyswing::DecodeGhost(c.bytes());
            ADD_FAILURE() << "read";
        } catch (const skyswing::GhostError& e) {
            EXPECT_GT(std::string(e.what()).size(), 8u);
        }
    }
}

TEST(GhostFile, APoseBetweenStepsLiesBetweenTheTwoPosesAroundIt) {
    GhostTrack t = TwoPoses();
    const GhostPose mid = t.At(0.01);
    EXPECT_NEAR(mid.position.x, 1, 1e-5f);
    EXPECT_NEAR(mid.position.y, 11, 1e-5f);
    EXPECT_NEAR(mid.rotation, 360, 1e-3f) << "the short way round";
    EXPECT_NEAR(mid.stateTime, 0.3f, 1e-5f);
    EXPECT_EQ(t.At(-1), t.poses.front());
    EXPECT_EQ(t.At(5), t.poses.back());
    // The rope is the nearer pose's: it is there or not, it never slides between anchors.
    EXPECT_FALSE(t.At(0.009).roped);
    EXPECT_TRUE(t.At(0.011).roped);
    EXPECT_EQ(t.At(0.011).anchor, (platform::Vec2{9, 20}));
    // A state entered again starts over: its time is not blended back through the old one.
    t.poses[1].stateTime = 0.05f;
    EXPECT_EQ(t.At(0.004).stateTime, 0.2f);
    EXPECT_EQ(t.At(0.016).stateTime, 0.05f);
    t.poses[1].state = 3;
    EXPECT_EQ(t.At(0.016).state, 3);
}

}  // namespace
}  // namespace ghost_file
}  // namespace gameplay
