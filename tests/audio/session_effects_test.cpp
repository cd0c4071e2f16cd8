// A two-minute autoplayed session recorded as the game's --audio-out does it: its effects stem
// must carry a sound at the moments of the run's flips, kills and coins.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/audio_recording.h"
#include "app/autoplayer.h"
#include "enemies/destruction_tally.h"
#include "platform/audio/audio_output.h"
#include "shop/coin.h"
#include "tests/support/game_fixture.h"

namespace {

// The left channel of a 16-bit stereo WAV.
std::vector<float> ReadLeft(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<float> out;
    for (std::size_t at = 44; at + 4 <= bytes.size(); at += 4)
        out.push_back(static_cast<std::int16_t>(bytes[at] | bytes[at + 1] << 8) / 32768.0f);
    return out;
}

// RMS between two times.
double Level(const std::vector<float>& s, double from, double to) {
    const long a = std::max(0L, std::lround(from * 48000)), b = std::min<long>(static_cast<long>(s.size()), std::lround(to * 48000));
    double sum = 0;
    for (long k = a; k < b; ++k) sum += s[k] * s[k];
    return b > a ? std::sqrt(sum / static_cast<double>(b - a)) : 0;
}

class SessionEffectsTest : public gameplay::GameTest {};

TEST_F(SessionEffectsTest, TheEffectsStemSoundsAtTheFlipsKillsAndCoinsOfAnAutoplayedRun) {
    ASSERT_TRUE(Build("", 4));
    scene().CreateObject("Session").AddComponent<skyswing::Autoplayer>();
    const std::string path = data_.Path() + "/session.wav";
    skyswing::AudioRecording recording;
    std::string error;
    ASSERT_TRUE(recording.Open(path, scene().FindObjectOfType<platform::AudioOutput>()->mixer, error)) << error;
    scene().FindObjectOfType<platform::AudioOutput>()->SetDevice(recording.Device());

    // Each event's time on the recording: the frame's sounds start where that frame's audio does.
    std::map<std::string, std::vector<double>> events;
    int flips = 0, kills = 0, coins = 0;
    for (int frame = 0; frame < 120 * 60; ++frame) {
        const double start = scene().time().realtimeSinceStartup;
        Frames(1);
        int collected = 0;
        for (auto* coin : scene().FindObjectsOfType<skyswing::Coin>()) collected += coin->collected ? 1 : 0;
        const int nowFlips = player->counters().flips, nowKills = skyswing::DestructionTally::In(scene())->kills;
        if (nowFlips > flips) events["flip"].push_back(start);
        if (nowKills > kills) events["kill"].push_back(start);
        if (collected > coins) events["coin"].push_back(start);
        flips = nowFlips, kills = nowKills, coins = collected;
    }
    ASSERT_TRUE(recording.Close(error)) << error;
    const auto effects = ReadLeft(skyswing::StemPath(path, "SFX"));
    ASSERT_GE(effects.size(), 120u * 48000 - 48000);

    // How much louder the 60 ms after a moment are than the 100 ms before it (a sound asked for by
    // the next frame's updates still falls inside).
    auto onset = [&effects](double t) { return Level(effects, t, t + 0.06) / Level(effects, t - 0.12, t - 0.02); };
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    for (const char* kind : {"flip", "kill", "coin"}) {
        const auto& times = events[kind];
        ASSERT_GE(times.size(), 3u) << kind;
        // Against moments a third of a second earlier, when the run sounded as usual. Medians,
        // since an event may fall under a louder sound that is not one of these.
        std::vector<double> at, before;
        for (double t : times) at.push_back(onset(t)), before.push_back(onset(t - 0.33));
        EXPECT_GT(median(at), 1.5) << kind;
        EXPECT_GT(median(at), 1.4 * median(before)) << kind << ": " << median(at) << " against " << median(before);
    }
}

}  // namespace
