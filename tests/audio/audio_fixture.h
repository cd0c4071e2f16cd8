/*
 * Makes short clips whose samples follow a plain formula, so a test can work out the expected
 * output by hand, and gives sound tests a scene with the game's mixer and no real window. A test
 * adds its components to the scene, steps it with Frames and reads mixer parameters back through
 * Param. Set-up rereads the preferences before it builds the scene, and the scene objects are
 * released from the driver inwards.
 */
#pragma once
// Small clips, and a scene with the game's mixer for the sound components.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "audio/game_mixer.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_output.h"
#include "platform/core/preferences.h"
#include "platform/loop/drivers.h"
#include "platform/loop/frame_loop.h"
#include "platform/scene/scene.h"
#include "tests/support/isolated_test.h"

namespace audiotest {

inline platform::ClipRef Make(std::vector<float> samples, int rate = 48000) {
    auto clip = std::make_shared<platform::AudioClip>();
    clip->sampleRate = rate;
    clip->samples = std::move(samples);
    return clip;
}
inline platform::ClipRef Dc(float value, int frames) { return Make(std::vector<float>(frames, value)); }
// Sample k is k / frames.
inline platform::ClipRef Ramp(int frames, int rate = 48000) {
    std::vector<float> s(frames);
    for (int k = 0; k < frames; ++k) s[k] = static_cast<float>(k) / static_cast<float>(frames);
    return Make(std::move(s), rate);
}
// The 48000 is Make's default rate and must stay equal to it, or the tone is off pitch: 200 Hz
// repeats every 240 samples.
inline platform::ClipRef Sine(float hz, int frames) {
    std::vector<float> s(frames);
    for (int k = 0; k < frames; ++k) s[k] = std::sin(2 * static_cast<float>(M_PI) * hz * static_cast<float>(k) / 48000);
    return Make(std::move(s));
}

// A scene with the game's own mixer, driven at 1/60 s frames.
class AudioSceneTest : public gameplay::IsolatedTest {
protected:
    void SetUp() override {
        IsolatedTest::SetUp();
        platform::Preferences::Reload();
        NewScene();
    }
    // A fresh mixer and scene, as on a new launch.
    void NewScene() {
        mixer = skyswing::MakeGameMixer();
        scene = std::make_unique<platform::Scene>(3);
        scene->CreateObject("Audio").AddComponent<platform::AudioOutput>().mixer = mixer;
        loop = std::make_unique<platform::FrameLoop>(*scene);
        driver = std::make_unique<platform::HeadlessDriver>(*loop);
    }
    // The driver was built on the loop and the loop on the scene, so the users go before what they
    // use.
    void DropScene() override {
        driver.reset();
        loop.reset();
        scene.reset();
    }
    void Frames(long n) { driver->RunFrames(n); }
    [[nodiscard]] float Param(const std::string& name) const {
        // An unknown name leaves v untouched, so the caller gets NaN and can tell it from a real
        // level.
        float v = NAN;
        mixer->GetFloat(name, v);
        return v;
    }

    std::shared_ptr<platform::AudioMixer> mixer;
    std::unique_ptr<platform::Scene> scene;
    std::unique_ptr<platform::FrameLoop> loop;
    std::unique_ptr<platform::HeadlessDriver> driver;
};

}  // namespace audiotest
