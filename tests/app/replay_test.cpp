// Recordings: a session played back gives the summary it gave, byte for byte; the data folder
// keeps the last sessions and each seed's best; a recording that is damaged, hostile or made by
// another version is refused with a message, never played.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/daily_course.h"
#include "app/input_recording.h"
#include "app/key_bindings.h"
#include "app/session_recorder.h"
#include "app/session_replays.h"
#include "platform/core/data_folder.h"
#include "platform/core/tasks.h"
#include "platform/loop/frame_loop.h"
#include "platform/replay/recording.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/sdl/input_router.h"
#include "save/simple_save.h"
#include "scene/game_scene.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

class Replays : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = MakeTempFolder("skyswing-replay-test");
        ASSERT_FALSE(root_.empty());
    }
    void TearDown() override {
        platform::DataFolder::SetOverride("");
        if (!root_.empty()) fs::remove_all(root_);
    }
    static std::string Game() { return std::string(SKYSWING_BINARY_DIR) + "/skyswing"; }
    // Each call overwrites out.txt and err.txt, so a test must read them before it runs the game
    // again. The result is std::system's wait status, not the bare exit code.
    int Run(const std::string& flags) const {
        const std::string command = Game() + " --headless " + flags + " > '" + Path("out.txt") + "' 2> '" +
                                    Path("err.txt") + "'";
        return std::system(command.c_str());
    }
    [[nodiscard]] std::string Path(const std::string& name) const { return (root_ / name).string(); }
    // A file that cannot be opened reads as an empty string, so a check that two reads are equal
    // needs another check that there is content.
    [[nodiscard]] std::string Read(const std::string& name) const {
        std::ifstream in(root_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the game is started on it.
        std::ofstream(root_ / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                             static_cast<std::streamsize>(bytes.size()));
    }
    fs::path root_;
};

TEST_F(Replays, APlayedBackSessionGivesItsSummaryByteForByte) {
    ASSERT_EQ(Run("--autoplay --seconds 120 --seed 5 --data-dir '" + Path("data") + "' --summary '" +
                  Path("recorded.json") + "' --record '" + Path("session.skyrec") + "'"),
              0)
        << Read("err.txt");
    // Playback is given neither seed, length nor autoplay, so these have to come from the
    // recording. Standard output must hold the summary and nothing else, as it is compared whole
    // below.
    ASSERT_EQ(Run("--replay '" + Path("session.skyrec") + "' --summary -"), 0) << Read("err.txt");
    const std::string recorded = Read("recorded.json");
    // Guards the comparison below, which two empty texts would also pass.
    ASSERT_NE(recorded.find("\"deaths\""), std::string::npos);
    EXPECT_EQ(Read("out.txt"), recorded);
    // Small: well under a kilobyte a minute.
    EXPECT_LT(fs::file_size(Path("session.skyrec")), 2 * 1024u);
    // The data folder kept it too, as a session and as the seed's best.
    EXPECT_TRUE(fs::exists(root_ / "data" / "replays" / "best-seed5.skyrec"));
}

TEST_F(Replays, ARecordingThatCannotBePlayedIsRefusedSayingWhy) {
    // A well-formed recording whose version alone is wrong, so its refusal can come from nothing
    // but the version.
    platform::Recording other;
    other.version = "skyswing 0.9.0";
    other.AddFrame(1.0 / 60);
    Write("other.skyrec", platform::EncodeRecording(other));
    platform::Recording ours = other;
    // The damaged file carries the running game's version, so that its refusal must come from the
    // damage and not from the version check.
    ours.version = skyswing::GameVersion();
    auto damaged = platform::EncodeRecording(ours);
    // Flips a single bit in the middle of the encoded bytes; the length stays the same, so a check
    // of the size alone would miss it.
    damaged[damaged.size() / 2] ^= 0x40;
    Write("damaged.skyrec", damaged);
    Write("text.skyrec", {'h', 'e', 'l', 'l', 'o'});
    struct Case {
        const char* file;
        const char* says;
    } cases[] = {{"other.skyrec", "made by skyswing 0.9.0"},
                 {"damaged.skyrec", "damaged"},
                 {"text.skyrec", "not a Skyswing recording"},
                 {"missing.skyrec", "missing.skyrec"}};
    for (const Case& c : cases) {
        // On Linux the exit code sits in the second byte of the wait status, so exit code 1 reads
        // as 1 << 8, or 256. A crash by a signal would give another value and fail here.
        EXPECT_EQ(Run("--replay '" + Path(c.file) + "' --summary -"), 1 << 8) << c.file;
        EXPECT_NE(Read("err.txt").find(c.says), std::string::npos) << c.file << ": " << Read("err.txt");
        EXPECT_EQ(Read("out.txt"), "") << c.file;
    }
}

TEST_F(Replays, TheDataFolderKeepsTheLastSessionsAndEachSeedsBest) {
    platform::DataFolder::SetOverride(Path("data"));
    std::string error;
    // Three sessions more than are kept, so the folder has to drop some.
    for (int i = 0; i < skyswing::kKeptSessions + 3; ++i) {
        // Seeds 0 and 1 take turns. Seed 0 scores 0, 2, 900, 6 and so on, so its best comes early
        // and the later, lower scores must not replace it; seed 1 scores 1, 3, 5, rising to the
        // end, so its best must keep being replaced.
        platform::Recording r = skyswing::StartRecording(static_cast<std::uint64_t>(i % 2));
        r.bestScore = i == 4 ? 900 : i;
        r.AddFrame(static_cast<double>(i + 1) / 1000);  // tells the sessions apart
        ASSERT_TRUE(skyswing::KeepRecording(r, "", error)) << error;
    }
    int sessions = 0;
    // The best-seed files lie in the same folder and are left out of the count by their names.
    for (const auto& e : fs::directory_iterator(root_ / "data" / "replays"))
        sessions += e.path().filename().string().starts_with("session-");
    EXPECT_EQ(sessions, skyswing::kKeptSessions);
    auto best = skyswing::ReadRecording(Path("data/replays/best-seed0.skyrec"), error);
    ASSERT_TRUE(best) << error;
    EXPECT_EQ(best->bestScore, 900);
    best = skyswing::ReadRecording(Path("data/replays/best-seed1.skyrec"), error);
    ASSERT_TRUE(best) << error;
    // The highest odd i, which is seed 1's last session. If 10 were kept, i would run from 0 to 12
    // and the answer would be 11. This holds for an even kKeptSessions; an odd one would make the
    // last odd i kKeptSessions + 2.
    EXPECT_EQ(best->bestScore, skyswing::kKeptSessions + 1);
}

// A windowed session as the window drives it: SDL events through the input router before each
// frame, frames of uneven length; then its recording played back into a fresh game.
class WindowSession {
public:
    explicit WindowSession(const std::string& data) {
        // The folder is set and the save state reset before the scene is built, so that the game
        // starts from this session's data and not from that of the session before.
        platform::DataFolder::SetOverride(data);
        save::SimpleSave::ResetForTests();
        EXPECT_TRUE(skyswing::BuildGameScene(scene, {}));
        // The tests find this object by its name to add the input recorder or the playback to it.
        auto& session = scene.CreateObject("Session");
        summary = &session.AddComponent<skyswing::SessionRecorder>();
    }
    ~WindowSession() {
        // Background tasks are waited for after the quit and before the reset, so that none is
        // still at work while the save state is reset and the scene is destroyed.
        scene.Quit();
        platform::Tasks::WaitIdle();
        save::SimpleSave::ResetForTests();
    }
    // Every third frame lasts 20 ms and the others about 16.7 ms, so a playback that assumed one
    // fixed frame length would drift from the session.
    static double FrameTime(long i) { return i % 3 == 0 ? 1.0 / 50 : 1.0 / 60; }
    static SDL_Event Key(SDL_Keycode code, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = code;
        return e;
    }
    static SDL_Event Mouse(bool down) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = 400;
        e.button.y = 400;
        return e;
    }
    // What a player does before frame `i`: `start` (Enter, or D for the day's course), then holds
    // and lets go of the mouse and the space bar, pauses and resumes once, and loses the window's
    // focus once.
    static std::vector<SDL_Event> InputBefore(long i, SDL_Keycode start) {
        if (i == 5) return {Key(start, true), Key(start, false)};
        if (i < 200) return {};
        if (i == 700 || i == 760) return {Key(SDLK_ESCAPE, true), Key(SDLK_ESCAPE, false)};
        // The button goes down just before the focus is lost, and its next release comes at frame
        // 1153. The space bar is down too, from 1080 to 1108, so the focus goes while both are
        // held.
        if (i == 1100) {
            SDL_Event focus{};
            focus.type = SDL_WINDOWEVENT;
            focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
            return {Mouse(true), focus};
        }
        if (i == 1160) return {Key(SDLK_ESCAPE, true), Key(SDLK_ESCAPE, false)};
        // Presses come every 45 frames, by turns on the mouse and the space bar: 225 % 90 is 45,
        // so the mouse goes down, and 270 % 90 is 0, so the space bar does.
        if (i % 45 == 0) return {i % 90 ? Mouse(true) : Key(SDLK_SPACE, true)};
        // Lets go 28 frames after the press: 253 % 90 is 73, the mouse, and 298 % 90 is 28, the
        // space bar. The first release, at frame 208, has no press before it, because the one due
        // at 180 falls in the quiet stretch before frame 200.
        if (i % 45 == 28) return {i % 90 > 45 ? Mouse(false) : Key(SDLK_SPACE, false)};
        return {};
    }

    // Declared before the loop, which is constructed from it; members are destroyed in reverse
    // order, so the loop goes first.
    platform::Scene scene{3};
    platform::FrameLoop loop{scene};
    skyswing::SessionRecorder* summary = nullptr;
};

TEST_F(Replays, AWindowedSessionThroughTheInputPathPlaysBackTheSame) {
    // 500 frames of 1/50 s and 1000 of 1/60 s, nearly 27 s in all, which takes in both pauses of
    // the script.
    constexpr long kFrames = 1500;
    for (SDL_Keycode start : {SDLK_RETURN, SDLK_d}) {
        SCOPED_TRACE(start == SDLK_d ? "daily" : "start");
        const std::string folder = start == SDLK_d ? "daily" : "start";
        platform::Recording recording;
        recording.date = "2026-12-23";  // as the front end notes the session's day
        nlohmann::json played;
        {
            // The block ends the live session, with its quit and its reset of the save state,
            // before the second session is built. The recording and the summary are declared
            // outside because they are needed after it.
            WindowSession live(Path(folder + "-live"));
            skyswing::SetSessionDate(live.scene, recording.date);
            auto& inputs = live.scene.Find("Session")->AddComponent<skyswing::InputRecorder>();
            inputs.recording = &recording;
            inputs.Attach();
            platform::InputRouter router(live.scene);
            router.SetScreen({1280, 720}, {1280, 720});
            router.holdControl = [&] { return skyswing::HoldControl(live.scene); };
            router.onKey = [&](const std::string& key) { skyswing::HandleGameKey(live.scene, key); };
            router.onFocusLost = [&] { skyswing::HandleFocusLost(live.scene); };
            for (long i = 0; i < kFrames; ++i) {
                // The events go in ahead of the frame they belong to; the playback below keeps the
                // same order with BeforeFrame and RunFrame.
                for (const SDL_Event& e : WindowSession::InputBefore(i, start)) router.HandleEvent(e);
                live.loop.RunFrame(WindowSession::FrameTime(i));
            }
            played = live.summary->Summary();
            // Added to the summary so that the comparison also covers the number of physics steps
            // and the seed.
            played["steps"] = live.loop.physicsSteps();
            played["seed"] = live.scene.seed();
        }
        // Two sessions in which nothing happened would agree as well, so the live one must have
        // started a run and swung.
        ASSERT_GE(played["runs"].get<int>(), 1);
        ASSERT_GT(played["swings"].get<int>(), 0);
        ASSERT_EQ(recording.FrameCount(), kFrames);
        // Both sessions build their scene with seed 3. Enter leaves it, while D changes it to the
        // seed of the date set on the scene.
        EXPECT_EQ(played["seed"], start == SDLK_d ? skyswing::DailySeed("2026-12-23") : 3u);

        // Passing through the encoded bytes makes the comparison cover the file format too,
        // including the exact frame lengths.
        const auto read = platform::DecodeRecording(platform::EncodeRecording(recording));
        // A data folder of its own, so that nothing the live session saved can affect the
        // playback.
        WindowSession again(Path(folder + "-again"));
        skyswing::SetSessionDate(again.scene, read.date);
        auto& playback = again.scene.Find("Session")->AddComponent<skyswing::InputPlayback>();
        playback.recording = &read;
        // An entry stands for a number of successive frames of the same length, which are run one
        // at a time so that the inputs can be given before each.
        for (const auto& [count, seconds] : read.frameSteps)
            for (std::uint32_t i = 0; i < count; ++i) {
                playback.BeforeFrame();
                again.loop.RunFrame(seconds);
            }
        EXPECT_EQ(playback.error(), "");
        nlohmann::json replayed = again.summary->Summary();
        replayed["steps"] = again.loop.physicsSteps();
        replayed["seed"] = again.scene.seed();
        EXPECT_EQ(replayed.dump(2), played.dump(2));
    }
}

}  // namespace

// Controls are numbered by when they were first seen; one made after another is gone is a new
// control, even where it takes the old one's place in memory.
TEST(ControlDirectoryTest, ControlsKeepTheirNumbersAndANewOneInAGoneOnesPlaceIsNew) {
    platform::Scene scene(1);
    scene.Load();
    auto add = [&](const char* name) -> platform::UIButton& {
        return scene.CreateObject(name).AddComponent<platform::UIButton>();
    };
    skyswing::ControlDirectory directory;
    platform::UIButton& a = add("A");
    add("B");
    // Refresh returns the number from which new controls start: 0 here, where A and B are both
    // new, and 2 below, the directory's size, where none is.
    EXPECT_EQ(directory.Refresh(scene), 0u);
    ASSERT_EQ(directory.size(), 2u);
    EXPECT_EQ(directory.Refresh(scene), 2u);
    EXPECT_EQ(directory.size(), 2u);

    // Repeated because whether the new control lands at the old one's address is up to the
    // allocator; several rounds give that more chances to happen.
    for (int round = 0; round < 8; ++round) {
        scene.Destroy(directory.At(directory.size() - 1)->gameObject());
        // Ends the frame before the next control is made, so that the destroyed one is gone by
        // then and its memory can be used again.
        scene.EndFrame();
        platform::UIButton& fresh = add("Fresh");
        const std::size_t before = directory.size();
        EXPECT_EQ(directory.Refresh(scene), before);
        ASSERT_EQ(directory.size(), before + 1);
        // In the first round B, number 1, is destroyed and the new control becomes number 2.
        // Number 1 must then give null, even if the new control has B's address, and the size goes
        // on counting the numbers of controls that are gone.
        EXPECT_EQ(directory.At(before - 1), nullptr);
        EXPECT_EQ(directory.At(before), &fresh);
    }
    // Ten numbers have been given out by now, and A, never destroyed, still has its first one.
    EXPECT_EQ(directory.At(0), &a);
    EXPECT_EQ(directory.At(1), nullptr);
}
