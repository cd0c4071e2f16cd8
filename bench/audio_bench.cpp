// The mixer's cost for one audio buffer of 1024 frames (about 21 ms at 48 kHz) at the busiest
// moment: the five music layers, both speed loops and a burst of pitched effects, with both
// low-pass filters moving. Under 5% of a core means under about 1.07 ms per buffer.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "audio/game_mixer.h"
#include "audio/music_score.h"
#include "audio/sound_bank.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/synth.h"

namespace {

using platform::AudioMixer;

platform::ClipRef Stereo(double seconds) {
    auto clip = std::make_shared<platform::AudioClip>();
    clip->channels = 2;
    clip->samples = platform::synth::Render({platform::synth::Wave::Noise, 1, 1, static_cast<float>(seconds * 2), 0, 0, 0.2f}, 48000);
    return clip;
}

void BM_MixerBusiestBuffer(benchmark::State& state) {
    auto mixer = skyswing::MakeGameMixer();
    for (int layer = 0; layer < skyswing::kMusicLayers; ++layer) {
        mixer->SetFloat(skyswing::MusicLayerParameter(layer), -6);
        const int s = mixer->CreateSource(mixer->FindGroup(skyswing::MusicLayerGroup(layer)));
        mixer->Play(s, Stereo(skyswing::kMusicLoopSeconds), true);
    }
    const int speed = mixer->FindGroup(skyswing::mixer_groups::kSpeed);
    for (const auto& clip : {skyswing::GameSounds().wind, skyswing::GameSounds().rush})
        mixer->Play(mixer->CreateSource(speed), clip, true);
    const auto burst = static_cast<int>(state.range(0));
    const int effects = mixer->FindGroup(skyswing::mixer_groups::kMuffled);
    std::vector<int> sources;
    for (int i = 0; i < 4; ++i) sources.push_back(mixer->CreateSource(effects));
    auto shot = skyswing::GameSounds().ui[3];
    std::vector<float> out(1024 * 2);
    float cutoff = 1000;
    for (auto _ : state) {
        // Keep the burst topped up: effects of different pitches overlapping on a few sources.
        while (mixer->VoiceCount() < 7 + burst) {
            const int s = sources[static_cast<std::size_t>(mixer->VoiceCount()) % sources.size()];
            mixer->SetSourcePitch(s, 0.9f + 0.05f * static_cast<float>(mixer->VoiceCount() % 6));
            mixer->PlayOneShot(s, shot);
            mixer->Commit();
        }
        cutoff = cutoff > 21000 ? 1000 : cutoff * 1.1f;
        mixer->SetFloat("lowpassMX", cutoff);
        mixer->SetFloat("lowpassSFX", cutoff);
        mixer->Render(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["voices"] = 7 + burst;
    state.counters["core_share_%"] = benchmark::Counter(1024.0 / 48000 / 100, benchmark::Counter::kIsIterationInvariantRate |
                                                                                 benchmark::Counter::kInvert);
}
BENCHMARK(BM_MixerBusiestBuffer)->Arg(16)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace
