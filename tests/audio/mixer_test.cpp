// The engine's mixer on the offline device: voices, groups, levels, filters and the clock.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <numeric>
#include <vector>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/offline_audio_device.h"
#include "platform/audio/sdl_audio_device.h"
#include "platform/audio/wav_writer.h"
#include "tests/audio/audio_fixture.h"

namespace {

using platform::AudioMixer;

// RMS of the left channel of an interleaved stereo buffer.
double Rms(const std::vector<float>& stereo, std::size_t from = 0) {
    double sum = 0;
    std::size_t n = 0;
    for (std::size_t i = from * 2; i < stereo.size(); i += 2, ++n) sum += stereo[i] * stereo[i];
    return n ? std::sqrt(sum / static_cast<double>(n)) : 0;
}

std::vector<float> RenderStereo(AudioMixer& mixer, int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    mixer.Commit();
    mixer.Render(out.data(), frames);
    return out;
}

TEST(Mixer, OneShotsOverlapAndEndWhileTheMainVoiceLoops) {
    AudioMixer mixer;
    const int sfx = mixer.AddGroup({"SFX"});
    const int s = mixer.CreateSource(sfx);
    mixer.Play(s, audiotest::Dc(0.25f, 100), true);
    mixer.PlayOneShot(s, audiotest::Dc(0.5f, 100));
    mixer.PlayOneShot(s, audiotest::Dc(0.5f, 100));
    auto out = RenderStereo(mixer, 150);
    EXPECT_NEAR(out[0], 1.25f, 1e-5);     // both one-shots on top of the loop, in both channels
    EXPECT_NEAR(out[1], 1.25f, 1e-5);
    EXPECT_NEAR(out[2 * 120], 0.25f, 1e-5);  // the one-shots ended, the loop wraps on
    EXPECT_EQ(mixer.VoiceCount(), 1);
    EXPECT_TRUE(mixer.IsPlaying(s));
    mixer.Stop(s);
    EXPECT_FALSE(mixer.IsPlaying(s));
    EXPECT_EQ(RenderStereo(mixer, 10)[0], 0.0f);
    EXPECT_EQ(mixer.VoiceCount(), 0);
}

TEST(Mixer, StartsQueuedInOneFrameStartOnTheSameSample) {
    AudioMixer mixer;
    const int music = mixer.AddGroup({"Music"});
    const int a = mixer.CreateSource(music), b = mixer.CreateSource(music);
    mixer.Play(a, audiotest::Ramp(1000), false);
    std::vector<float> ignored(64 * 2);
    mixer.Render(ignored.data(), 64);  // an audio buffer between two starts of one frame
    mixer.Play(b, audiotest::Ramp(1000), false);
    auto out = RenderStereo(mixer, 10);
    EXPECT_NEAR(out[2 * 5], 2 * 5.0f / 1000, 1e-6);  // both at the same position of the ramp
}

TEST(Mixer, PitchResamplesAndAScheduledStartWaitsForItsSample) {
    AudioMixer mixer(1000);
    const int sfx = mixer.AddGroup({"SFX"});
    const int s = mixer.CreateSource(sfx);
    auto ramp = audiotest::Ramp(1000, 1000);
    mixer.SetSourcePitch(s, 2);
    mixer.Play(s, ramp, false, 0, 0.1);  // at 0.1 s of the audio clock
    auto out = RenderStereo(mixer, 200);
    EXPECT_EQ(out[2 * 99], 0.0f);
    EXPECT_NEAR(out[2 * 110], 20.0f / 1000, 1e-6);  // ten output frames in, twenty clip frames on
    EXPECT_DOUBLE_EQ(mixer.dspTime(), 0.2);
    // At pitch 2 the second of clip ends after half a second.
    RenderStereo(mixer, 500);
    EXPECT_FALSE(mixer.IsPlaying(s));
}

TEST(Mixer, GroupLevelsMultiplyDownTheTreeAndSilenceIsExact) {
    AudioMixer mixer;
    ASSERT_GE(mixer.AddGroup({"SFX", "Master", "volumeSFX", -6.0206f}), 0);
    const int enemies = mixer.AddGroup({"Enemies", "SFX", "volumeENM", -6.0206f});
    const int s = mixer.CreateSource(enemies);
    mixer.Play(s, audiotest::Dc(1, 4800), true);
    RenderStereo(mixer, 256);  // settles the level ramps
    EXPECT_NEAR(RenderStereo(mixer, 16)[0], 0.25f, 1e-4);
    mixer.SetGroupVolume(enemies, 0.5f);
    RenderStereo(mixer, 256);
    EXPECT_NEAR(RenderStereo(mixer, 16)[0], 0.125f, 1e-4);
    ASSERT_TRUE(mixer.SetFloat("volumeSFX", -80));
    RenderStereo(mixer, 256);
    EXPECT_EQ(RenderStereo(mixer, 16)[0], 0.0f);
}

TEST(Mixer, UnknownParametersAndGroupsChangeNothing) {
    AudioMixer mixer;
    mixer.AddGroup({"Music", "Master", "volumeMX", -3});
    float value = 7;
    EXPECT_FALSE(mixer.SetFloat("volumeXX", 1));
    EXPECT_FALSE(mixer.GetFloat("volumeXX", value));
    EXPECT_EQ(value, 7);
    EXPECT_EQ(mixer.AddGroup({"Other", "Nowhere"}), -1);
    EXPECT_EQ(mixer.AddGroup({"Music"}), -1);
    EXPECT_EQ(mixer.AddGroup({"Again", "Master", "volumeMX"}), -1);
    ASSERT_TRUE(mixer.GetFloat("volumeMX", value));
    EXPECT_EQ(value, -3);
}

TEST(Mixer, LowpassCutOffMufflesHighsAndLeavesLows) {
    auto toneRms = [](float hz, float cutoff) {
        AudioMixer mixer;
        const int music = mixer.AddGroup({"Music", "Master", "", 0, "lowpassMX", cutoff});
        const int s = mixer.CreateSource(music);
        mixer.Play(s, audiotest::Sine(hz, 48000), true);
        return Rms(RenderStereo(mixer, 9600), 4800);
    };
    const double open = toneRms(5000, 22000);
    EXPECT_GT(open, 0.6);
    EXPECT_LT(toneRms(5000, 1000), open * 0.1);          // 5 kHz through a 1 kHz cut-off: muffled
    EXPECT_GT(toneRms(200, 1000), toneRms(200, 22000) * 0.95);  // the bass stays
}

TEST(Mixer, TapsCarryEachTopLevelGroupAfterItsLevel) {
    AudioMixer mixer;
    const int music = mixer.AddGroup({"Music", "Master", "volumeMX", -80});
    const int sfx = mixer.AddGroup({"SFX"});
    mixer.Play(mixer.CreateSource(music), audiotest::Dc(0.5f, 100), true);
    mixer.Play(mixer.CreateSource(sfx), audiotest::Dc(0.25f, 100), true);
    std::vector<float> master(20), m(20), e(20);
    mixer.Commit();
    mixer.Render(master.data(), 10, {{music, m.data()}, {sfx, e.data()}});
    EXPECT_EQ(m[0], 0.0f);
    EXPECT_FLOAT_EQ(e[0], 0.25f);
    EXPECT_FLOAT_EQ(master[0], 0.25f);
    EXPECT_EQ(mixer.TopLevelGroups(), (std::vector<int>{music, sfx}));
}

TEST(WavWriter, WritesAHeaderThatTellsItsLengthAndClipsLoudSamples) {
    const std::string path = ::testing::TempDir() + "/wav_writer_test.wav";
    platform::WavWriter wav;
    std::string error;
    ASSERT_TRUE(wav.Open(path, 48000, 2, error)) << error;
    const float samples[] = {0.5f, -0.5f, 2.0f, -2.0f};
    wav.Write(samples, 2);
    ASSERT_TRUE(wav.Close());
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_EQ(bytes.size(), 44u + 8);
    auto u32 = [&](int at) { return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24; };
    auto s16 = [&](int at) { return static_cast<std::int16_t>(bytes[at] | bytes[at + 1] << 8); };
    EXPECT_EQ(u32(24), 48000);
    EXPECT_EQ(u32(40), 8);
    EXPECT_EQ(s16(44), 16384);
    EXPECT_EQ(s16(48), 32767);
    EXPECT_EQ(s16(50), -32767);
    std::remove(path.c_str());
    EXPECT_FALSE(wav.Open("/nonexistent-folder/x.wav", 48000, 2, error));
    EXPECT_FALSE(error.empty());
}

}  // namespace

namespace {

// A press heard at once: a sound asked for in a frame's updates starts the audio rendered right
// after that frame, whose buffers are at most 1024 frames (21 ms) long.
TEST(AudioOutput, ASoundAskedForInAFrameStartsTheNextBufferRendered) {
    auto mixer = std::make_shared<AudioMixer>();
    const int sfx = mixer->AddGroup({"SFX"});
    platform::Scene scene;
    auto& output = scene.CreateObject("Audio").AddComponent<platform::AudioOutput>();
    output.mixer = mixer;
    std::vector<std::pair<float, int>> buffers;  // each buffer's first sample and length
    output.SetDevice(std::make_unique<platform::OfflineAudioDevice>(
        mixer, [&](const float* master, const std::vector<const float*>&, int frames) { buffers.push_back({master[0], frames}); }));
    auto& source = scene.CreateObject("Button").AddComponent<platform::AudioSource>();
    source.SetOutput({mixer, sfx});
    platform::FrameLoop loop(scene);
    loop.RunFrame(0.05);
    buffers.clear();
    source.PlayOneShot(audiotest::Dc(0.5f, 4800));
    loop.RunFrame(0.05);
    ASSERT_FALSE(buffers.empty());
    EXPECT_FLOAT_EQ(buffers[0].first, 0.5f);
    for (const auto& b : buffers) EXPECT_LE(b.second, 1024);
}

}  // namespace

namespace {

// Where SDL finds no sound device, opening one reports why instead of failing the game.
TEST(SdlAudioDevice, NoDeviceIsReportedNotFatal) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::string error;
    auto device = platform::SdlAudioDevice::Open(std::make_shared<AudioMixer>(), error);
    ::unsetenv("SDL_AUDIODRIVER");
    EXPECT_EQ(device, nullptr);
    EXPECT_FALSE(error.empty());
}

}  // namespace
