// The death replay: from the game-over screen, R or its control shows the last 4 seconds before
// the death again at half speed, drawn from what the frames showed and ending at the death; the
// screen then comes back as it was, and watching it changes nothing of the session.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/character_rig.h"
#include "app/input_recording.h"
#include "app/key_bindings.h"
#include "app/session_recorder.h"
#include "player/player.h"
#include "flow/death_replay.h"
#include "platform/core/data_folder.h"
#include "platform/core/tasks.h"
#include "platform/loop/frame_loop.h"
#include "platform/scene/game_object.h"
#include "platform/sdl/input_router.h"
#include "platform/sdl/render_pose.h"
#include "platform/sdl/ui_focus.h"
#include "platform/sdl/ui_layout.h"
#include "save/simple_save.h"
#include "scene/game_scene.h"
#include "tests/support/temp_folder.h"
#include "tests/support/virtual_pad.h"

namespace {

namespace fs = std::filesystem;
using gameplay::VirtualPad;
using platform::Vec3;

constexpr double kFrame = 1.0 / 60;

SDL_Event Key(SDL_Keycode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = code;
    return e;
}

SDL_Event Mouse(bool down, platform::Vec2 at) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<Sint32>(at.x);
    e.button.y = static_cast<Sint32>(at.y);
    return e;
}

// The real game headless, fed through the window's input path and drawn as a window draws:
// each frame passes the replay's hook, and where a part of the runner was drawn is noted.
class Session {
public:
    explicit Session(const fs::path& data) {
        platform::DataFolder::SetOverride(data.string());
        save::SimpleSave::ResetForTests();
        EXPECT_TRUE(skyswing::BuildGameScene(scene, {}));
        skyswing::DressRunner(scene, *scene.Find("Player"));
        summary = &scene.CreateObject("Session").AddComponent<skyswing::SessionRecorder>();
        replay = scene.FindObjectOfType<skyswing::DeathReplay>(true);
        part = scene.Find("Figure")->children().front();
        router.SetScreen({1280, 720}, {1280, 720});
        router.holdControl = [this] { return skyswing::HoldControl(scene); };
        router.onKey = [this](const std::string& key) { skyswing::HandleGameKey(scene, key); };
        loop.SetRenderHook([this](float alpha) {
            shown = replay->BeforeDraw(alpha);
            const double now = scene.time().time;
            const bool kept = !shown && replay->history().lastTime() == now && (track.empty() || track.back().time < now);
            if (kept) track.push_back({now, platform::RenderPoses(scene, alpha).Of(*part).position});
        });
    }
    ~Session() {
        scene.Quit();
        platform::Tasks::WaitIdle();
        save::SimpleSave::ResetForTests();
    }

    void Tap(SDL_Keycode key) {
        router.HandleEvent(Key(key, true));
        router.HandleEvent(Key(key, false));
    }
    void Frames(long n) {
        for (long i = 0; i < n; ++i) loop.RunFrame(kFrame);
    }
    // Enter starts the run; nobody holds the button, so the runner meets a wall or the street.
    bool RunUntilGameOver() {
        Frames(5);  // the menu comes up
        Tap(SDLK_RETURN);
        for (long i = 0; i < 60 * 60; ++i) {
            loop.RunFrame(kFrame);
            if (Control("ReplayButton")) return true;
        }
        return false;
    }
    [[nodiscard]] platform::UIButton* Control(const std::string& name) const {
        platform::GameObject* o = scene.Find(name);
        return o ? o->GetComponent<platform::UIButton>() : nullptr;
    }
    [[nodiscard]] platform::Vec2 Centre(const std::string& name) const {
        const platform::Rect r = scene.Find(name)->GetComponent<platform::RectTransform>()->ScreenRect(
            1280, 720, platform::UiScale(1280, 720));
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    // Where the runner's part stands in the replay's view now.
    [[nodiscard]] Vec3 ShownPart() const {
        for (const auto& o : replay->history().view().objects())
            if (o->activeSelf() && o->name() == part->name()) return o->transform().position();
        ADD_FAILURE() << "the view shows no " << part->name();
        return {};
    }
    // Where the part was drawn at game time `t`, between the frames noted around it.
    [[nodiscard]] Vec3 DrawnPart(double t) const {
        for (std::size_t i = 1; i < track.size(); ++i)
            if (track[i].time >= t) {
                const auto& [t0, a] = track[i - 1];
                const auto& [t1, b] = track[i];
                return a + (b - a) * static_cast<float>((t - t0) / (t1 - t0));
            }
        return track.back().at;
    }

    struct Drawn {
        double time;
        Vec3 at;
    };
    platform::Scene scene{3};
    platform::FrameLoop loop{scene};
    platform::InputRouter router{scene};
    skyswing::SessionRecorder* summary = nullptr;
    skyswing::DeathReplay* replay = nullptr;
    platform::GameObject* part = nullptr;
    const platform::Scene* shown = nullptr;
    std::vector<Drawn> track;
};

class DeathReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = MakeTempFolder("skyswing-death-replay");
        ASSERT_FALSE(root_.empty());
    }
    void TearDown() override {
        platform::DataFolder::SetOverride("");
        fs::remove_all(root_);
    }
    fs::path root_;
};

TEST_F(DeathReplayTest, RShowsTheLastFourSecondsEndingAtTheDeathAtHalfSpeedAndTheScreenReturns) {
    Session s(root_ / "data");
    ASSERT_TRUE(s.RunUntilGameOver());
    const double death = s.replay->deathTime();
    const Vec3 diedAt = s.track.back().at;
    ASSERT_GT(death - s.track.front().time, 4) << "the run must last longer than the replay";
    EXPECT_GE(death - s.replay->history().firstTime(), 4);
    // The last frame kept is the one drawn as the runner died.
    const auto& died = s.scene.FindObjectOfType<skyswing::Player>()->counters().deaths.back();
    EXPECT_NEAR(s.replay->history().FollowedAt(death)->x, died.x, 0.02) << died.cause;

    s.Tap(SDLK_r);
    ASSERT_TRUE(s.replay->playing());
    EXPECT_FALSE(s.Control("RestartButton")) << "the game-over screen steps aside";
    EXPECT_TRUE(s.scene.Find("DeathReplayScreen"));
    s.Frames(1);
    ASSERT_EQ(s.shown, &s.replay->history().view());
    // The first frame shows the runner where it was 4 s before the death (one frame in).
    EXPECT_NEAR(s.replay->ShownTime(), death - 4 + kFrame / 2, 1e-6);
    EXPECT_LT(Distance(s.ShownPart(), s.DrawnPart(s.replay->ShownTime())), 0.05f);

    // Half speed: the death comes after 8 s of real time, each frame showing half a frame's time.
    long frames = 1;
    double shownBefore = s.replay->ShownTime();
    while (s.replay->ShownTime() < death - 1e-9) {
        s.Frames(1);
        ++frames;
        ASSERT_NEAR(s.replay->ShownTime() - shownBefore, kFrame / 2, 1e-6);
        shownBefore = s.replay->ShownTime();
        if (frames == 240) {
            EXPECT_LT(Distance(s.ShownPart(), s.DrawnPart(death - 2)), 0.05f);
        }
    }
    EXPECT_NEAR(frames, 480, 1);
    EXPECT_LT(Distance(s.ShownPart(), diedAt), 1e-3f) << "the last frame shows the runner where it died";

    // The moment of the death holds a little, then the screen is back.
    while (s.replay->playing() && frames < 1000) {
        s.Frames(1);
        ++frames;
    }
    EXPECT_NEAR(frames / 60.0, 8 + s.replay->holdSeconds, 2 * kFrame);
    EXPECT_FALSE(s.scene.Find("DeathReplayScreen"));
    EXPECT_TRUE(s.Control("RestartButton") && s.Control("ReplayButton"));
    s.Frames(1);
    EXPECT_EQ(s.shown, nullptr) << "the live world is drawn again";
}

TEST_F(DeathReplayTest, TheControlByPointerOrFocusPlaysItAndAnyPressSkipsBackWithTheFocusKept) {
    Session s(root_ / "data");
    ASSERT_TRUE(s.RunUntilGameOver());
    const platform::UiScreen screen{1280, 720};

    // A click on the control plays it; the space bar skips it.
    const platform::Vec2 onReplay = s.Centre("ReplayButton");
    s.router.HandleEvent(Mouse(true, onReplay));
    s.router.HandleEvent(Mouse(false, onReplay));
    ASSERT_TRUE(s.replay->playing());
    s.Frames(30);
    s.Tap(SDLK_SPACE);
    EXPECT_FALSE(s.replay->playing());

    // The arrows bring the highlight to it and Enter presses it; a click anywhere skips it, and
    // the highlight is back on the control for the next press.
    platform::UIButton* replayControl = s.Control("ReplayButton");
    ASSERT_TRUE(replayControl);
    for (int i = 0; i < 6 && platform::FocusedControl(s.scene, screen) != replayControl; ++i)
        s.Tap(i % 2 ? SDLK_LEFT : SDLK_DOWN);
    ASSERT_EQ(platform::FocusedControl(s.scene, screen), replayControl);
    s.Tap(SDLK_RETURN);
    ASSERT_TRUE(s.replay->playing());
    s.Frames(30);
    s.Tap(SDLK_RETURN);
    EXPECT_FALSE(s.replay->playing()) << "Enter skips the replay rather than restarting under it";
    EXPECT_EQ(platform::FocusedControl(s.scene, screen), replayControl);

    s.Tap(SDLK_r);
    s.Frames(30);
    s.router.HandleEvent(Mouse(true, {640, 360}));
    s.router.HandleEvent(Mouse(false, {640, 360}));
    EXPECT_FALSE(s.replay->playing());
    EXPECT_TRUE(s.Control("RestartButton")) << "the skip reached no control under it";
}

// A controller: the D-pad brings the highlight to the control, A plays the replay and A skips it.
TEST_F(DeathReplayTest, AControllerPlaysItFromTheHighlightAndSkipsItWithA) {
    Session s(root_ / "data");
    ASSERT_TRUE(s.RunUntilGameOver());
    VirtualPad pad([&] {
        SDL_JoystickUpdate();
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PollEvent(&e)) s.router.HandleEvent(e);
    });
    ASSERT_TRUE(pad.plugged()) << SDL_GetError();
    auto press = [&](SDL_GameControllerButton b) { pad.Press(b); };
    const platform::UiScreen screen{1280, 720};
    platform::UIButton* replayControl = s.Control("ReplayButton");
    for (int i = 0; i < 6 && platform::FocusedControl(s.scene, screen) != replayControl; ++i)
        press(i % 2 ? SDL_CONTROLLER_BUTTON_DPAD_LEFT : SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    ASSERT_EQ(platform::FocusedControl(s.scene, screen), replayControl);
    press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_TRUE(s.replay->playing());
    s.Frames(30);
    press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_FALSE(s.replay->playing());
    EXPECT_EQ(platform::FocusedControl(s.scene, screen), replayControl);
}

// Two sessions alike but for a replay watched at the game-over screen end the same, and the
// recording of the one that watched plays back to the same summary.
TEST_F(DeathReplayTest, WatchingTheReplayChangesNothingOfTheSessionOrItsPlayback) {
    auto play = [&](const std::string& name, bool watch, platform::Recording* recording) {
        Session s(root_ / name);
        skyswing::InputRecorder* inputs = nullptr;
        if (recording) {
            inputs = &s.scene.Find("Session")->AddComponent<skyswing::InputRecorder>();
            inputs->recording = recording;
            inputs->Attach();
        }
        EXPECT_TRUE(s.RunUntilGameOver());
        if (watch) s.Tap(SDLK_r);
        s.Frames(600);
        EXPECT_FALSE(s.replay->playing());
        s.Tap(SDLK_RETURN);  // the next run
        s.Frames(600);
        return s.summary->Summary().dump(2);
    };
    platform::Recording recording;
    const std::string watched = play("watched", true, &recording);
    EXPECT_EQ(watched, play("not_watched", false, nullptr));

    Session again(root_ / "again");
    auto& playback = again.scene.Find("Session")->AddComponent<skyswing::InputPlayback>();
    playback.recording = &recording;
    for (const auto& [count, seconds] : recording.frameSteps)
        for (std::uint32_t i = 0; i < count; ++i) {
            playback.BeforeFrame();
            again.loop.RunFrame(seconds);
        }
    EXPECT_EQ(playback.error(), "");
    EXPECT_EQ(again.summary->Summary().dump(2), watched);
}

}  // namespace
