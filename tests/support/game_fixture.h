#pragma once
// The real game scene, driven headless: 1/60 s frames, 0.02 s physics steps, a fixed seed.
// Input goes through the hold button's and the menu's public operations.
#include <cmath>
#include <memory>
#include <string>

#include "flow/game_manager.h"
#include "flow/game_over.h"
#include "flow/menu_script.h"
#include "platform/loop/drivers.h"
#include "platform/loop/frame_loop.h"
#include "platform/scene/scene.h"
#include "player/button.h"
#include "player/player.h"
#include "scene/game_scene.h"
#include "tests/support/isolated_test.h"
#include "tests/support/test_sections.h"
#include "world/environment_spawning.h"

namespace gameplay {

class GameTest : public IsolatedTest {
protected:
    // Builds the real scene over the sections in `sectionsDir` (the shipped ones when empty).
    bool Build(const std::string& sectionsDir = "", std::uint64_t seed = 1) {
        scene_ = std::make_unique<platform::Scene>(seed);
        if (!skyswing::BuildGameScene(*scene_, {sectionsDir, audio})) return false;
        loop_ = std::make_unique<platform::FrameLoop>(*scene_);
        driver_ = std::make_unique<platform::HeadlessDriver>(*loop_);
        gm = scene_->FindObjectOfType<skyswing::GameManager>(true);
        player = scene_->FindObjectOfType<skyswing::Player>(true);
        button = scene_->FindObjectOfType<skyswing::Button>(true);
        gameOver = scene_->FindObjectOfType<skyswing::GameOver>(true);
        menu = scene_->FindObjectOfType<skyswing::MenuScript>(true);
        spawner = scene_->FindObjectOfType<skyswing::EnvironmentSpawning>(true);
        return gm && player && button && gameOver && menu && spawner;
    }
    // The test's own sections: files named so that `first` is the level's first section.
    void BuildWith(const TestSection& first, const TestSection& other = {}) {
        WriteSection(sections_.Path(), "a_first.tmj", first);
        WriteSection(sections_.Path(), "b_other.tmj", other);
        ASSERT_TRUE(Build(sections_.Path()));
    }
    void DropScene() override {
        driver_.reset();
        loop_.reset();
        scene_.reset();
    }

    void Frames(long n) { driver_->RunFrames(n); }
    // Seconds of frames: game seconds while time runs, real ones while it stands still.
    void Seconds(double s) { driver_->RunFrames(std::lround(s * 60)); }
    // Frames one physics step long, so each runs exactly one step.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) loop_->RunFrame(static_cast<double>(scene_->time().fixedDeltaTime));
    }
    // Frames until `done` holds, at most `limit` game seconds; returns whether it came.
    template <typename F>
    bool FramesUntil(F&& done, double limit) {
        const double end = scene_->time().realtimeSinceStartup + limit;
        while (!done()) {
            if (scene_->time().realtimeSinceStartup > end) return false;
            loop_->RunFrame(1.0 / 60.0);
        }
        return true;
    }

    // As the menu's start control does it, then the 3 s countdown, until the run is on.
    void StartRun() {
        menu->StartGame();
        Seconds(3);
        FramesUntil([&] { return gm->gameStarted; }, 0.1);
    }
    void Press() { button->ButtonDown(); }
    void Release() { button->ButtonUp(); }

    [[nodiscard]] platform::GameObject& Object(const std::string& name) const {
        for (auto& o : scene_->objects())
            if (o->name() == name && !o->removed()) return *o;
        ADD_FAILURE() << "no object " << name;
        return *scene_->objects().front();
    }
    [[nodiscard]] bool Active(const std::string& name) const { return Object(name).activeInHierarchy(); }
    [[nodiscard]] platform::Vec3 PlayerPosition() const { return player->transform().position(); }
    [[nodiscard]] platform::Scene& scene() const { return *scene_; }

    std::unique_ptr<platform::Scene> scene_;
    std::unique_ptr<platform::FrameLoop> loop_;
    std::unique_ptr<platform::HeadlessDriver> driver_;
    ScratchFolder sections_{"sections"};
    skyswing::AudioOptions audio{};  // set before Build; silent music unless asked for
    skyswing::GameManager* gm = nullptr;
    skyswing::Player* player = nullptr;
    skyswing::Button* button = nullptr;
    skyswing::GameOver* gameOver = nullptr;
    skyswing::MenuScript* menu = nullptr;
    skyswing::EnvironmentSpawning* spawner = nullptr;
};

}  // namespace gameplay
