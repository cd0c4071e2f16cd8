// The beat conductor: bars counted on the audio clock, pulses before the bar lines.
#include <gtest/gtest.h>

#include <vector>

#include "audio/conductor_script.h"
#include "audio/general_ui_audio_script.h"
#include "audio/metronome_script.h"
#include "tests/audio/audio_fixture.h"

namespace {

using skyswing::ConductorScript;

// Runs a conductor at 120 beats a minute: a beat lasts 0.5 s, and the pulses come four beats, 2 s,
// apart.
class ConductorTest : public audiotest::AudioSceneTest {
protected:
    void Build(int elements = 2) {
        auto& camera = scene->CreateObject("Main Camera");
        camera.SetTag("MainCamera");
        camera.AddComponent<skyswing::MetronomeScript>().time = 1.0f / 60;
        settings = &camera.AddComponent<skyswing::GeneralUIAudioScript>();
        settings->mixer = mixer;
        auto& o = scene->CreateObject("Conductor");
        conductor = &o.AddComponent<ConductorScript>();
        conductor->bpm = 120;
        conductor->mixer = mixer;
        for (int k = 0; k < elements; ++k) {
            auto& e = scene->CreateObject("Element" + std::to_string(k), &o);
            // The rest scale of 2 is the base for the sizes the pulse test expects.
            e.transform().SetLocalScale({2, 2, 1});
            conductor->objects.emplace_back(&e.AddComponent<platform::RectTransform>());
        }
    }
    // The song clock at each frame update that started a pulse, over `seconds` of frames.
    std::vector<float> PulsesOver(double seconds) {
        std::vector<float> at;
        for (long f = 0; f < std::lround(seconds * 60); ++f) {
            // A pulse shows only as a rise in the routine count over one frame. A routine that
            // ended in the same frame would hide it, which does not happen here because a pulse is
            // over well before the next one starts.
            const int before = scene->RoutineCount();
            Frames(1);
            if (scene->RoutineCount() > before) at.push_back(conductor->songPosition);
        }
        return at;
    }

    skyswing::GeneralUIAudioScript* settings = nullptr;
    ConductorScript* conductor = nullptr;
};

TEST_F(ConductorTest, PulsesShortlyBeforeEachBarLine) {
    Build();
    const auto pulses = PulsesOver(6);
    ASSERT_EQ(pulses.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        // A pulse is due 0.4 s before its bar line but can only start on a frame, so the first
        // falls between 1.6 and 1.6167 s; the 1e-4 covers float rounding.
        EXPECT_GT(pulses[k], 1.6f + 2 * k);
        EXPECT_LE(pulses[k], 1.6f + 2 * k + 1.0f / 60 + 1e-4f);
    }
    EXPECT_FLOAT_EQ(conductor->bar, 2);
}

TEST_F(ConductorTest, MutedMusicCountsBarsWithoutPulsingAndNeverCatchesUp) {
    Build();
    settings->muteMX = true;
    EXPECT_TRUE(PulsesOver(4.5).empty());
    EXPECT_FLOAT_EQ(conductor->lastBeat, 4);
    settings->muteMX = false;
    // These two seconds reach 6.5 s and hold only the pulse due at 5.6 s; the ones muted at 1.6
    // and 3.6 s are not made up.
    const auto pulses = PulsesOver(2);
    ASSERT_EQ(pulses.size(), 1u);
    EXPECT_GT(pulses[0], 5.6f);
}

TEST_F(ConductorTest, ALongFrameIsCaughtUpOneBarPerFrame) {
    Build();
    Frames(1);
    loop->RunFrame(7.0);  // three and a half bars in one frame
    std::vector<float> lastBeats;
    for (int f = 0; f < 5; ++f) {
        Frames(1);
        lastBeats.push_back(conductor->lastBeat);
    }
    // Each frame moves lastBeat on by one 2 s bar until it has caught up with a song clock of
    // about 7 s; the next line, at 8 s, is not reached.
    EXPECT_EQ(lastBeats, (std::vector<float>{2, 4, 6, 6, 6}));
}

TEST_F(ConductorTest, APulseGrowsAndTiltsTheElementsThenReturnsThemToRest) {
    Build();
    // The pulse starts just after 1.6 s, so at 1.7 s the elements are still moving.
    ASSERT_EQ(PulsesOver(1.7).size(), 1u);
    ASSERT_GT(scene->RoutineCount(), 0);
    float most = 0;
    for (int f = 0; f < 60 && scene->RoutineCount() > 0; ++f) {
        Frames(1);
        most = std::max(most, conductor->objects[0]->transform().localScale().x);
        const float tilt = conductor->objects[1]->transform().localEulerAngles().z;
        // Euler angles read from 0 to 360, so a tilt of -2.5 comes back as 357.5 and is turned
        // into a signed angle before its size is checked.
        const float signedTilt = tilt > 180 ? tilt - 360 : tilt;
        EXPECT_LE(std::abs(signedTilt), 2.5f + 1e-3f);
    }
    EXPECT_EQ(scene->RoutineCount(), 0);
    // From a rest scale of 2 the peak may add at most 2.5 percent, which is 2.05; the lower bound
    // proves that the element grew at all.
    EXPECT_GT(most, 2.015f);
    EXPECT_LE(most, 2.05f + 1e-5f);
    for (auto& e : conductor->objects) EXPECT_NEAR(e->transform().localScale().x, 2, 0.03);
}

TEST(Nlerp, AnglesBetweenTiltsAboutTheViewAxis) {
    EXPECT_NEAR(skyswing::NlerpAngle(0, 2, 0), 0, 1e-5);
    EXPECT_NEAR(skyswing::NlerpAngle(0, 2, 1), 2, 1e-4);
    // Halfway to a negative tilt must read -1, not 359.
    EXPECT_NEAR(skyswing::NlerpAngle(0, -2, 0.5f), -1, 1e-3);
    EXPECT_NEAR(skyswing::NlerpAngle(2.5f, 0, 1), 0, 1e-5);
}

}  // namespace
