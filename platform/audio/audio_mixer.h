#pragma once
// The mixer: a tree of groups under "Master", each with an optional level parameter (decibels,
// about -80 and below is silence) and an optional low-pass parameter (cut-off in hertz), addressed by
// name as named float parameters; and the voices of the audio sources routed into the groups.
//
// Threads: every operation is safe from the main thread while an audio device renders on its
// own thread. Starts and stops of voices are queued and take effect together at Commit(), once a
// frame, so that sources started in the same frame start on the same sample.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/lowpass_filter.h"

namespace platform {

inline constexpr float kSilenceDb = -80;

// The level in decibels of a linear gain (20·log10), and back; -80 dB and below is 0.
[[nodiscard]] float GainToDb(float gain);
[[nodiscard]] float DbToGain(float db);

struct MixerGroupSpec {
    std::string name{};
    std::string parent = "Master";
    std::string volumeParameter{};   // empty: no level parameter
    float volumeDb = 0;            // its initial value
    std::string lowpassParameter{};  // empty: no filter
    float lowpassHz = 22000;       // its initial value
};

class AudioMixer {
public:
    explicit AudioMixer(int sampleRate = 48000);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    [[nodiscard]] int sampleRate() const { return rate_; }

    // Adds a group below an existing one; returns its index, or -1 (logged) when the parent is
    // unknown or the name or a parameter name is taken. "Master" (index 0) always exists.
    int AddGroup(const MixerGroupSpec& spec);
    [[nodiscard]] int FindGroup(const std::string& name) const;
    [[nodiscard]] std::string GroupName(int group) const;
    [[nodiscard]] int GroupCount() const;
    // The groups directly below "Master".
    [[nodiscard]] std::vector<int> TopLevelGroups() const;

    // Named parameters. An unknown name changes nothing and reads false.
    bool SetFloat(const std::string& name, float value);
    bool GetFloat(const std::string& name, float& value) const;

    // A player's volume setting for a group: a linear gain in [0, 1] applied on top of the
    // group's level parameter, so settings and the game's own fades never overwrite each other.
    void SetGroupVolume(int group, float gain);
    [[nodiscard]] float GroupVolume(int group) const;

    // Sources: each holds at most one main voice (Play) and any number of one-shot voices.
    using SourceId = int;
    SourceId CreateSource(int group);
    void DestroySource(SourceId id);
    void SetSourceGroup(SourceId id, int group);
    void SetSourceVolume(SourceId id, float volume);
    void SetSourcePitch(SourceId id, float pitch);
    // Queued: (re)starts the main voice at `startSeconds` into the clip; with `startDsp` >= 0 it
    // starts at that audio clock time instead of at the next render.
    void Play(SourceId id, ClipRef clip, bool loop, double startSeconds = 0, double startDsp = -1);
    // Queued: stops the main voice and the source's one-shots.
    void Stop(SourceId id);
    // Queued: plays the clip once on top of whatever the source plays, at the source's pitch.
    void PlayOneShot(SourceId id, ClipRef clip, float volumeScale = 1);
    // The main voice is playing or about to.
    [[nodiscard]] bool IsPlaying(SourceId id) const;
    [[nodiscard]] int VoiceCount() const;
    // Called on the calling thread for every Play and PlayOneShot with a clip: what was asked to
    // sound, at which pitch, on which source (recordings, tests).
    struct PlayEvent {
        SourceId source;
        const AudioClip* clip;
        float pitch;
        float volume;
        bool oneShot;
    };
    void SetPlayObserver(std::function<void(const PlayEvent&)> observer);

    // Makes the queued starts and stops audible, all at once.
    void Commit();
    // Renders `frames` frames of interleaved stereo into `out` (which may be null: the voices
    // and the clock advance unheard). `taps` receives the output of chosen groups, after their
    // level and filter: pairs of a group index and a buffer of frames × 2 floats.
    struct Tap {
        int group;
        float* buffer;
    };
    void Render(float* out, int frames, const std::vector<Tap>& taps = {});

    // The audio clock: seconds rendered so far, double precision.
    [[nodiscard]] double dspTime() const;

private:
    struct Group;
    struct Source;
    struct Voice;
    struct Command;
    int FindParameter(const std::string& name) const;
    void Apply(const Command& c);
    void MixVoice(Voice& v, const Source& s, float* buffer, int frames, bool& finished) const;

    const int rate_;
    mutable std::mutex mutex_;
    std::vector<Group> groups_;
    std::vector<std::string> paramNames_;
    std::vector<float> paramValues_;
    std::vector<Source> sources_;
    std::vector<Voice> voices_;
    std::vector<Command> pending_;
    std::function<void(const PlayEvent&)> observer_;
    std::int64_t framesRendered_ = 0;
};

// A group of one mixer: what an audio source's output names.
struct AudioMixerGroup {
    std::shared_ptr<AudioMixer> mixer;
    int index = -1;
    [[nodiscard]] explicit operator bool() const { return mixer && index >= 0; }
};

}  // namespace platform
