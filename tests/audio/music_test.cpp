// The adaptive music in the real scene: the layers that follow the multiplier, the speed loops,
// the muffle of pause and death, and a recorded session that grows louder with the multiplier.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <vector>

#include "app/audio_recording.h"
#include "audio/game_mixer.h"
#include "audio/pause_audio_change_script.h"
#include "audio/speed_state_audio_script.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/rigidbody2d.h"
#include "tests/support/game_fixture.h"

namespace {

using skyswing::MusicLayerParameter;

class MusicTest : public gameplay::GameTest {
protected:
    void BuildScene() {
        ASSERT_TRUE(Build());
        mixer = scene().FindObjectOfType<platform::AudioOutput>()->mixer;
        Frames(1);
    }
    [[nodiscard]] float Param(const std::string& name) const {
        float v = NAN;
        mixer->GetFloat(name, v);
        return v;
    }
    // Layers 1 to 4 as gains, once the 1 s fades have ended.
    std::vector<float> LayerGains() {
        Seconds(1.1);
        std::vector<float> gains;
        for (int layer = 1; layer <= 4; ++layer) {
            const float db = Param(MusicLayerParameter(layer));
            gains.push_back(db <= -79.99f ? 0 : std::pow(10.0f, db / 20));
        }
        return gains;
    }
    void ExpectGains(const std::vector<float>& want) {
        const auto got = LayerGains();
        for (std::size_t k = 0; k < want.size(); ++k) EXPECT_NEAR(got[k], want[k], 1e-3) << "layer " << k + 1;
    }

    std::shared_ptr<platform::AudioMixer> mixer;
};

TEST_F(MusicTest, LayersComeInStepByStepAndLeaveInReverse) {
    BuildScene();
    const std::vector<std::vector<float>> up = {
        {0.4f, 0, 0, 0}, {0.4f, 0.4f, 0, 0}, {0.4f, 0.4f, 0.25f, 0}, {0.4f, 0.4f, 0.25f, 0.3f}};
    for (const auto& gains : up) {
        gm->ChangeMultiplier();
        ExpectGains(gains);
    }
    EXPECT_NEAR(Param(MusicLayerParameter(0)), 0, 1e-6);  // the base layer keeps its level
    gm->ReduceMultiplier();
    ExpectGains({0.4f, 0.4f, 0.25f, 0});
    gm->ReduceMultiplier();
    ExpectGains({0.4f, 0.4f, 0, 0});
    gm->ChangeMultiplier();
    gm->ChangeMultiplier();
    gm->ChangeMultiplier();
    Frames(1);
    gm->ResetMultiplier();  // the end of a run
    ExpectGains({0, 0, 0, 0});
}

TEST_F(MusicTest, ASkippedStepFadesOnlyTheLayerItReaches) {
    BuildScene();
    gm->ChangeMultiplier();
    gm->ChangeMultiplier();  // 1 to 3 between two frame updates
    ExpectGains({0, 0.4f, 0, 0});
    gm->ChangeMultiplier();
    gm->ReduceMultiplier();
    gm->ReduceMultiplier();  // 3 to 4 and back to 2 within one frame: Trans01 alone, which also fades layer 2 out
    ExpectGains({0.4f, 0, 0, 0});
}

TEST_F(MusicTest, PauseAndDeathMuffleBothGroupsEachByItsOwnFlag) {
    BuildScene();
    auto* muffle = scene().FindObjectOfType<skyswing::PauseAudioChangeScript>();
    ASSERT_NE(muffle, nullptr);
    auto cutoffs = [this] {
        Seconds(0.3);
        return std::pair(Param("lowpassMX"), Param("lowpassSFX"));
    };
    using Cut = std::pair<float, float>;
    StartRun();
    EXPECT_EQ(cutoffs(), Cut(22000, 22000));
    gm->Pause();
    ASSERT_TRUE(gm->paused);
    EXPECT_EQ(cutoffs(), Cut(1000, 1000));  // faded on the frame clock although time stands still
    gm->Unpause();
    EXPECT_EQ(cutoffs(), Cut(22000, 22000));

    player->playerAlive = false;
    EXPECT_EQ(cutoffs(), Cut(1000, 1000));
    gm->paused = true;
    Frames(2);
    gm->paused = false;
    EXPECT_EQ(cutoffs(), Cut(22000, 22000));  // the resume clears the muffle, dead or not
    EXPECT_TRUE(muffle->isDead);
    player->playerAlive = true;
    EXPECT_EQ(cutoffs(), Cut(22000, 22000));
    player->playerAlive = false;
    EXPECT_EQ(cutoffs(), Cut(1000, 1000));  // after a revival the next death muffles again
}

TEST(SpeedLoops, CrossFadeBySpeed) {
    platform::Scene scene;
    scene.physics().SetGravity({0, 0});
    auto& body = scene.CreateObject("Runner").AddComponent<platform::Rigidbody2D>();
    auto& loops = scene.CreateObject("SpeedLoops", &body.gameObject());
    loops.AddComponent<platform::AudioSource>();
    loops.AddComponent<platform::AudioSource>();
    auto& speed = loops.AddComponent<skyswing::SpeedStateAudioScript>();
    platform::FrameLoop loop(scene);
    struct Case {
        platform::Vec2 velocity;
        float low, high;
    };
    const Case cases[] = {{{0, 0}, 0.04f * 2, 0},  {{57.5f, 0}, 1, 0}, {{0, -88.75f}, 0.5f, 0.5f},
                          {{72, 96}, 0, 1},         {{300, 0}, 0, 1}};
    for (const Case& c : cases) {
        body.SetVelocity(c.velocity);
        loop.RunFrame(0);  // no physics step: the velocity stays as set
        SCOPED_TRACE(c.velocity.Length());
        EXPECT_NEAR(speed.sourceLow->volume(), c.low, 1e-4);
        EXPECT_NEAR(speed.sourceHigh->volume(), c.high, 1e-4);
    }
}

// RMS of the left channel of a 16-bit stereo WAV between two times.
double WavRms(const std::string& path, double from, double to) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    const auto frame = [&](long k) { return static_cast<std::int16_t>(bytes[44 + 4 * k] | bytes[45 + 4 * k] << 8) / 32768.0; };
    double sum = 0;
    long n = 0;
    for (long k = std::lround(from * 48000); k < std::lround(to * 48000) && 48 + 4 * k <= static_cast<long>(bytes.size()); ++k, ++n)
        sum += frame(k) * frame(k);
    return n ? std::sqrt(sum / static_cast<double>(n)) : 0;
}

TEST_F(MusicTest, ARecordedSessionIsLouderAt5xThanAt1x) {
    audio.music = true;
    audio.musicCache = std::string(SKYSWING_BINARY_DIR) + "/test-music-cache";
    BuildScene();
    const std::string path = data_.Path() + "/session.wav";
    skyswing::AudioRecording recording;
    std::string error;
    ASSERT_TRUE(recording.Open(path, mixer, error)) << error;
    scene().FindObjectOfType<platform::AudioOutput>()->SetDevice(recording.Device());
    Seconds(4);
    for (int step = 0; step < 4; ++step) {
        gm->ChangeMultiplier();
        Seconds(1.1);
    }
    Seconds(4);
    ASSERT_TRUE(recording.Close(error)) << error;
    const std::string music = skyswing::StemPath(path, "Music");
    // Whole loops of the music in each window, so the comparison is of the layers, not the bars.
    const double at1x = WavRms(music, 0.05, 4.05), at5x = WavRms(music, 8.45, 12.45);
    EXPECT_GT(at1x, 0.01);
    EXPECT_GT(at5x, at1x * 1.25);
    EXPECT_GT(WavRms(path, 8.45, 12.45), WavRms(path, 0.05, 4.05));
}

}  // namespace
