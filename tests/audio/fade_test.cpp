// Fades of mixer parameters: their steps, clamps and ends, and the frame clock under a pause.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "audio/fade_mixer_group.h"
#include "audio/metronome_script.h"
#include "tests/audio/audio_fixture.h"

namespace {

using skyswing::FadeMixerGroup;

class FadeTest : public audiotest::AudioSceneTest {
protected:
    // Starts a fade on a component of its own and returns every value it wrote, frame by frame.
    std::vector<float> Fade(const std::string& param, float duration, float target, float step, bool gain) {
        auto& owner = scene->CreateObject("Fader").AddComponent<platform::Component>();
        std::vector<float> writes;
        owner.StartRoutine(FadeMixerGroup::StartFade(mixer, param, duration, target, step, gain));
        // The first value is read before any frame runs, because a fade makes its first write as
        // soon as it starts. The loop ends when no routine is left, so nothing else in the scene
        // may run one; the 1000 frames stop a fade that never ends.
        for (int frame = 0; frame < 1000 && scene->RoutineCount() > 0; ++frame) {
            writes.push_back(Param(param));
            Frames(1);
        }
        return writes;
    }
};

TEST_F(FadeTest, StepsClampsAndEnds) {
    struct Case {
        const char* what;
        std::string param;
        float start, duration, target, step;
        bool gain;
        std::vector<float> writes;
    };
    // Gain fades move on the linear scale, where -80 dB is 0.0001: halfway from 1 is 0.50005, or
    // -6.0197 dB. The raw fade covers 21000 in four equal steps of 5250.
    const Case cases[] = {
        {"gain fade to 0 ends at -80 dB, halfway on the linear scale", "volumeMX", 0, 0.2f, 0, 0.1f, true,
         {-6.0197f, -80}},
        {"a start above 0 dB is kept, the target is capped at 0 dB", "volumeMX", 6, 0.2f, 3, 0.1f, true,
         {20 * std::log10((std::pow(10.0f, 0.3f) + 1) / 2), 0}},
        {"raw fade of a cut-off in four writes", "lowpassMX", 22000, 0.2f, 1000, 0.05f, false,
         {16750, 11500, 6250, 1000}},
        {"duration 0 writes nothing", "volumeSFX", -3, 0, 1, 0.1f, true, {}},
        {"an unknown parameter fades from gain 1 and changes nothing", "volumeXX", 0, 0.1f, 0.5f, 0.1f, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mixer->SetFloat(c.param, c.start);
        const auto writes = Fade(c.param, c.duration, c.target, c.step, c.gain);
        // Param gives NaN for an unknown name, which no comparison of written values could match.
        if (c.param == "volumeXX") {
            EXPECT_TRUE(std::isnan(Param("volumeXX")));
            continue;
        }
        ASSERT_EQ(writes.size(), c.writes.size());
        for (std::size_t k = 0; k < writes.size(); ++k) EXPECT_NEAR(writes[k], c.writes[k], 0.01) << "write " << k;
    }
}

TEST_F(FadeTest, AFadeStartedDuringAPauseTakesTheLastFrameTimeAndEndsOnSchedule) {
    auto& clock = scene->CreateObject("Main Camera").AddComponent<skyswing::MetronomeScript>();
    Frames(3);
    EXPECT_FLOAT_EQ(clock.time, 1.0f / 60);
    scene->time().timeScale = 0;
    Frames(2);
    EXPECT_FLOAT_EQ(clock.time, 1.0f / 60);  // a paused frame keeps the last real step
    mixer->SetFloat("lowpassSFX", 22000);
    // The fade advances by the step it is given, so a paused frame time of 0 would never bring it
    // to its end. With 1/60 s, 0.2 s takes 12 writes, or 13 if the rounded sum falls just short.
    const auto writes = Fade("lowpassSFX", 0.2f, 1000, clock.time, false);
    EXPECT_GE(writes.size(), 12u);
    EXPECT_LE(writes.size(), 13u);
    EXPECT_FLOAT_EQ(Param("lowpassSFX"), 1000);
}

}  // namespace
