#include "app/app.h"

#include <stdlib.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/audio_recording.h"
#include "app/autoplayer.h"
#include "app/character_rig.h"
#include "app/daily_course.h"
#include "app/debug_overlay.h"
#include "app/frontend.h"
#include "app/ghost_runner.h"
#include "app/key_bindings.h"
#include "app/input_recording.h"
#include "app/options.h"
#include "app/section_check.h"
#include "app/session_replays.h"
#include "app/session_recorder.h"
#include "app/shop_demo.h"
#include "app/stats_command.h"
#include "platform/core/atomic_file.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/sdl_audio_device.h"
#include "platform/core/data_folder.h"
#include "platform/core/log.h"
#include "platform/core/tasks.h"
#include "platform/loop/drivers.h"
#include "platform/render/camera.h"
#include "platform/render/camera_projection.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui_components.h"
#include "flow/death_replay.h"
#include "flow/game_manager.h"
#include "player/player.h"
#include "scene/game_scene.h"
#include "stats/local_analytics.h"
#include "skyswing_version.h"

namespace skyswing {
namespace {

// A summary that cannot be written whole (a full disk, a read-only place) fails the run.
bool WriteSummary(const std::string& path, const nlohmann::json& summary) {
    const std::string text = summary.dump(2) + "\n";
    if (path == "-") {
        errno = 0;
        if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0) return true;
        std::cerr << "skyswing: could not write the summary to standard output: " << std::strerror(errno ? errno : EIO)
                  << "\n";
        return false;
    }
    try {
        platform::WriteOutputFile(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    } catch (const std::system_error& e) {
        std::cerr << "skyswing: could not write the summary: " << e.what() << "\n";
        return false;
    }
    return true;
}

// A fresh private folder under the system's temporary one, removed with its object.
struct ScratchFolder {
    std::string path;
    bool Make() {
        std::string name = (std::filesystem::temp_directory_path() / "skyswing-autoplay-XXXXXX").string();
        if (!::mkdtemp(name.data())) return false;
        path = name;
        return true;
    }
    ~ScratchFolder() {
        if (path.empty()) return;
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
        platform::DataFolder::SetOverride("");
    }
};

// The best score of any run of the session, the one cut off by its end included.
int BestRunScore(platform::Scene& scene) {
    int best = 0;
    if (auto* player = scene.FindObjectOfType<Player>(true))
        for (const auto& d : player->counters().deaths) best = std::max(best, d.score);
    if (auto* manager = scene.FindObjectOfType<GameManager>(true)) best = std::max(best, manager->lastRunScore);
    return best;
}

// The terminal shows warnings and errors; --verbose or SKYSWING_LOG ask for more (headless
// runs print nothing unless asked).
void ConfigureLog(const Options& options) {
    using platform::Log;
    std::optional<platform::LogLevel> level;
    if (options.verbose) level = platform::LogLevel::Debug;
    else if (const char* env = std::getenv("SKYSWING_LOG"); env && *env) {
        level = Log::ParseLevel(env);
        if (!level) Log::Warning(std::string("SKYSWING_LOG is \"") + env + "\"; it takes debug, info, warning or error");
    }
    Log::SetQuiet(options.headless && !level);
    Log::SetLevel(level.value_or(platform::LogLevel::Warning));
}

}  // namespace

int RunApp(int argc, char** argv) {
    std::string error;
    auto parsed = ParseOptions(argc, argv, error);
    if (!parsed) {
        std::cerr << "skyswing: " << error << "\n" << Usage();
        return 2;
    }
    const Options& options = *parsed;
    if (options.help) {
        std::cout << Usage();
        return 0;
    }
    if (options.version) {
        std::cout << "skyswing " << SKYSWING_VERSION << "\n";
        return 0;
    }
    platform::DataFolder::SetApplication("Skyswing", "Skyswing");
    // The flag wins over the environment, which wins over the platform's usual place. The
    // built-in player never plays on the player's own save unless told to.
    ScratchFolder scratch;
    std::optional<platform::Recording> replay;
    if (!options.replayPath.empty()) {
        replay = ReadRecording(options.replayPath, error);
        if (!replay) {
            std::cerr << "skyswing: cannot play " << options.replayPath << ": " << error << "\n";
            return 1;
        }
        // A replay starts from the save the session started from, and keeps off the player's own.
        if (!scratch.Make() || !RestoreStartFiles(*replay, scratch.path, error)) {
            std::cerr << "skyswing: no scratch folder to play the recording in: " << error << std::strerror(errno) << "\n";
            return 1;
        }
        platform::DataFolder::SetOverride(scratch.path);
    } else if (!options.dataDir.empty()) platform::DataFolder::SetOverride(options.dataDir);
    else if (const char* env = std::getenv("SKYSWING_DATA_DIR"); env && *env) platform::DataFolder::SetOverride(env);
    else if ((options.autoplay || options.checkSections) && !options.stats) {
        if (!scratch.Make()) {
            std::cerr << "skyswing: no scratch folder for the autoplayer's saves: " << std::strerror(errno) << "\n";
            return 1;
        }
        platform::DataFolder::SetOverride(scratch.path);
    }
    if (options.stats) return PrintPlayRecord(std::cout);
    if (options.checkSections) {
        platform::Log::SetQuiet(true);
        const auto tallies = CheckSections({"", options.checkTries});
        if (tallies.empty()) {
            std::cerr << "skyswing: the level content is not playable\n";
            return 1;
        }
        WriteSectionTable(std::cout, tallies);
        return AllCrossed(tallies, kSectionPassShare) ? 0 : 1;
    }
    ConfigureLog(options);
    LocalAnalytics analytics;

    // The day is the session's, read once: a replay plays the day it was recorded on.
    const std::string date = replay ? replay->date : LocalDate();
    const std::uint64_t seed = replay ? replay->seed : options.daily ? DailySeed(date) : options.seed;
    platform::Recording recording = replay ? platform::Recording{} : StartRecording(seed);
    recording.date = date;
    platform::Scene scene(seed);
    GameSceneOptions sceneOptions;
    // A headless run makes the music and the sounds only when someone is to hear the recording.
    sceneOptions.audio.music = sceneOptions.audio.effects = !options.headless || !options.audioOutPath.empty();
    // Likewise the looks: a headless run draws a frame only for its picture, the last one.
    scene.time().framesDrawn = !options.headless || !options.screenshotPath.empty();
    if (!BuildGameScene(scene, sceneOptions)) {
        std::cerr << "skyswing: the level content is not playable (see the log above)\n";
        return 1;
    }
    AudioRecording soundRecording;
    if (auto* output = scene.FindObjectOfType<platform::AudioOutput>(true)) {
        if (!options.audioOutPath.empty()) {
            if (!soundRecording.Open(options.audioOutPath, output->mixer, error)) {
                std::cerr << "skyswing: could not write the sound: " << error << "\n";
                return 1;
            }
            output->SetDevice(soundRecording.Device());
        } else if (!options.headless) {
            if (auto device = platform::SdlAudioDevice::Open(output->mixer, error)) output->SetDevice(std::move(device));
            else platform::Log::Info("No sound device (" + error + "); playing silently");
        }
    }
    if (auto* runner = scene.Find("Player")) DressRunner(scene, *runner);
    // A replay shows what was played; the ghost it raced is not part of its recording.
    if (!replay) AddGhost(scene);
    SetSessionDate(scene, date);
    // Headless pictures frame the view for their own shape from the first frame on.
    if (auto* camera = platform::FindMainCamera(scene))
        camera->screenSize = {static_cast<float>(options.width), static_cast<float>(options.height)};
    auto& session = scene.CreateObject("Session");
    auto& recorder = session.AddComponent<SessionRecorder>();
    // The playback stands where the built-in player would, so its moves come at the same point of a frame.
    InputPlayback* playback = replay ? &session.AddComponent<InputPlayback>() : nullptr;
    if (playback) playback->recording = &*replay;
    if (options.autoplay) session.AddComponent<Autoplayer>();
    ShopDemo* shopDemo = options.shopDemo ? &session.AddComponent<ShopDemo>() : nullptr;
    InputRecorder* inputs = replay ? nullptr : &session.AddComponent<InputRecorder>();
    if (inputs) {
        inputs->recording = &recording;
        inputs->Attach();
    }
    platform::FrameLoop loop(scene);

    FrontendOptions front;
    front.width = options.width;
    front.height = options.height;
    front.holdControl = [&scene] { return HoldControl(scene); };
    front.onKey = [&scene](const std::string& key) { HandleGameKey(scene, key); };
    front.onFocusLost = [&scene] { HandleFocusLost(scene); };
    front.onControllerUnplugged = front.onFocusLost;  // the player's hands left the game too
    // Every drawn frame is kept for the death replay, which draws the world from it while it plays.
    if (auto* replayView = scene.FindObjectOfType<DeathReplay>(true))
        front.worldToDraw = [replayView](float alpha) { return replayView->BeforeDraw(alpha); };
    DebugOverlay overlay(scene);
    front.debugOverlay = [&overlay](platform::DebugDraw& draw) { overlay.Draw(draw); };
    // In a window, --seconds ends the session after that much game time (demos, checks).
    front.beforeFrame = [&scene, limit = options.seconds, playback, frames = replay ? replay->FrameCount() : 0] {
        if (limit > 0 && scene.time().time >= limit) scene.time().quitRequested = true;
        if (!playback) return;
        if (scene.time().frameCount >= frames) scene.time().quitRequested = true;
        else playback->BeforeFrame();
    };

    // A replay in a window runs the recorded frames, paced by the clock, and takes no input.
    std::size_t stepRun = 0;
    std::uint32_t stepInRun = 0;
    if (replay) {
        front.watchOnly = true;
        front.frameTime = [&](double measured) {
            while (stepRun < replay->frameSteps.size() && stepInRun >= replay->frameSteps[stepRun].first) {
                ++stepRun;
                stepInRun = 0;
            }
            if (stepRun >= replay->frameSteps.size()) return measured;
            ++stepInRun;
            return replay->frameSteps[stepRun].second;
        };
    }
    const auto wallStart = std::chrono::steady_clock::now();
    int status = 0;
    if (options.headless) {
        if (replay) {
            // Frame by frame as recorded: the same steps, the same moves, the same session.
            for (const auto& [count, seconds] : replay->frameSteps)
                for (std::uint32_t i = 0; i < count && !scene.time().quitRequested; ++i) {
                    playback->BeforeFrame();
                    loop.RunFrame(seconds);
                }
        } else {
            platform::HeadlessDriver driver(loop);
            driver.RunFor(options.seconds);
        }
        if (!options.screenshotPath.empty()) {
            std::string shotError;
            if (!SaveScreenshot(scene, loop.accumulator().Alpha(), options.screenshotPath, front, shotError)) {
                std::cerr << "skyswing: could not write the screenshot: " << shotError << "\n";
                status = 1;
            }
        }
    } else {
        status = RunWindowed(scene, loop, front);
    }
    scene.Quit();
    if (!options.audioOutPath.empty() && !soundRecording.Close(error)) {
        std::cerr << "skyswing: " << error << "\n";
        status = 1;
    }
    analytics.Flush();
    platform::Tasks::Stop();
    // A replayed session reports the time its recording took.
    const double wall = replay ? replay->wallSeconds
                               : std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    if (playback && !playback->error().empty()) {
        std::cerr << "skyswing: cannot play " << options.replayPath << " on: " << playback->error() << "\n";
        status = 1;
    }
    if (inputs) {
        recording.wallSeconds = wall;
        recording.bestScore = BestRunScore(scene);
        if (!KeepRecording(recording, options.recordPath, error)) {
            std::cerr << "skyswing: could not keep the session's recording: " << error << "\n";
            if (!options.recordPath.empty()) status = 1;
        }
    }

    if (!options.summaryPath.empty()) {
        nlohmann::json summary = recorder.Summary();
        summary["seed"] = seed;
        summary["frames"] = scene.time().frameCount;
        summary["physics_steps"] = loop.physicsSteps();
        summary["game_seconds"] = scene.time().time;
        summary["wall_seconds"] = wall;
        summary["analytics_events"] = analytics.events();
        summary["analytics_dropped"] = analytics.dropped();
        if (shopDemo) summary["shop_demo"] = shopDemo->Summary();
        if (!WriteSummary(options.summaryPath, summary)) return 1;
    }
    return status;
}

}  // namespace skyswing
