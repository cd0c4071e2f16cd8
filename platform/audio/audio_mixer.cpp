/*
 * Mixes resampled clips into a tree of stereo groups and keeps the audio clock by counting
 * rendered frames. Play, Stop and PlayOneShot only queue commands; Commit turns them into voices,
 * and Render mixes those voices into their groups' buffers, then folds the groups into their
 * parents up to Master. Volume, pitch, routing and parameter changes skip the queue and are read
 * by the next Render. One mutex guards the shared state, and the private helpers expect it to be
 * held already. Groups, sources and parameters are addressed by their index in a vector.
 */
#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace platform {

// The floor at 0.0001, which is -80 dB, also keeps zero and negative gains away from the
// logarithm. A gain of 0.5 gives about -6 dB.
float GainToDb(float gain) { return gain <= 0.0001f ? kSilenceDb : 20.0f * std::log10(gain); }
// A fade to gain 0.0001 computed in floats lands a hair above -80 dB; that is silence too.
float DbToGain(float db) { return db <= kSilenceDb + 0.01f ? 0.0f : std::pow(10.0f, db / 20.0f); }

// A group's parent has a smaller index than the group itself, since AddGroup accepts only a parent
// that exists already. Render's bottom-up pass depends on this.
struct AudioMixer::Group {
    std::string name;
    int parent = -1;
    int volumeParam = -1;
    int lowpassParam = -1;
    float userGain = 1;
    float lastGain = -1;  // < 0: not rendered yet, start without a ramp
    LowpassFilter filter;
    std::vector<float> buffer;
};

struct AudioMixer::Source {
    bool alive = false;
    int group = -1;
    float volume = 1;
    float pitch = 1;
    bool playing = false;
    unsigned generation = 0;  // grows with every Play and Stop, so a stale end does not clear `playing`
};

// One sounding clip. It refers to its source by index, so it must be erased before that slot is
// given to another source.
struct AudioMixer::Voice {
    SourceId source = -1;
    ClipRef clip;
    double position = 0;  // in clip frames
    bool loop = false;
    bool main = false;
    unsigned generation = 0;
    float volumeScale = 1;
    float lastGain = -1;
    std::int64_t startFrame = 0;
};

struct AudioMixer::Command {
    enum class Kind { Play, Stop, OneShot } kind;
    SourceId source;
    ClipRef clip;
    bool loop = false;
    double startSeconds = 0;
    double startDsp = -1;
    float volumeScale = 1;
    unsigned generation = 0;
};

// Master alone has no parent, and it has no parameters, so its level is its user gain alone.
AudioMixer::AudioMixer(int sampleRate) : rate_(sampleRate > 0 ? sampleRate : 48000) {
    Group master;
    master.name = "Master";
    groups_.push_back(std::move(master));
}

// Defined here because the header only declares the element types of the vectors, and destroying
// those needs the complete types.
AudioMixer::~AudioMixer() = default;

// The index returned is also the value's place in paramValues_, as the two lists grow together.
// The caller holds the mutex, which is not recursive.
int AudioMixer::FindParameter(const std::string& name) const {
    for (std::size_t i = 0; i < paramNames_.size(); ++i)
        if (paramNames_[i] == name) return static_cast<int>(i);
    return -1;
}

int AudioMixer::AddGroup(const MixerGroupSpec& spec) {
    std::lock_guard lock(mutex_);
    int parent = -1;
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        if (groups_[i].name == spec.name) {
            Log::Error("Mixer group '" + spec.name + "' exists already");
            return -1;
        }
        if (groups_[i].name == spec.parent) parent = static_cast<int>(i);
    }
    if (parent < 0) {
        Log::Error("Mixer group '" + spec.name + "' names an unknown parent '" + spec.parent + "'");
        return -1;
    }
    // The checks finish before anything is added, so a refused group leaves no parameters behind.
    for (const std::string* p : {&spec.volumeParameter, &spec.lowpassParameter})
        if (!p->empty() && FindParameter(*p) >= 0) {
            Log::Error("Mixer parameter '" + *p + "' exists already");
            return -1;
        }
    Group g;
    g.name = spec.name;
    g.parent = parent;
    auto addParam = [this](const std::string& name, float value) {
        if (name.empty()) return -1;
        paramNames_.push_back(name);
        paramValues_.push_back(value);
        return static_cast<int>(paramNames_.size()) - 1;
    };
    g.volumeParam = addParam(spec.volumeParameter, spec.volumeDb);
    g.lowpassParam = addParam(spec.lowpassParameter, spec.lowpassHz);
    groups_.push_back(std::move(g));
    return static_cast<int>(groups_.size()) - 1;
}

int AudioMixer::FindGroup(const std::string& name) const {
    std::lock_guard lock(mutex_);
    for (std::size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i].name == name) return static_cast<int>(i);
    return -1;
}

std::string AudioMixer::GroupName(int group) const {
    std::lock_guard lock(mutex_);
    return group >= 0 && group < static_cast<int>(groups_.size()) ? groups_[group].name : std::string();
}

int AudioMixer::GroupCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(groups_.size());
}

std::vector<int> AudioMixer::TopLevelGroups() const {
    std::lock_guard lock(mutex_);
    std::vector<int> out;
    for (std::size_t i = 1; i < groups_.size(); ++i)
        if (groups_[i].parent == 0) out.push_back(static_cast<int>(i));
    return out;
}

// Infinity and NaN are refused, as the value would go straight into a gain or a filter cut-off.
bool AudioMixer::SetFloat(const std::string& name, float value) {
    std::lock_guard lock(mutex_);
    const int p = FindParameter(name);
    if (p < 0 || !std::isfinite(value)) return false;
    paramValues_[p] = value;
    return true;
}

bool AudioMixer::GetFloat(const std::string& name, float& value) const {
    std::lock_guard lock(mutex_);
    const int p = FindParameter(name);
    if (p < 0) return false;
    value = paramValues_[p];
    return true;
}

void AudioMixer::SetGroupVolume(int group, float gain) {
    std::lock_guard lock(mutex_);
    if (group < 0 || group >= static_cast<int>(groups_.size())) return;
    // A setting that is not a finite number counts as full volume instead of silencing the group.
    groups_[group].userGain = std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 1.0f;
}

float AudioMixer::GroupVolume(int group) const {
    std::lock_guard lock(mutex_);
    return group >= 0 && group < static_cast<int>(groups_.size()) ? groups_[group].userGain : 0.0f;
}

AudioMixer::SourceId AudioMixer::CreateSource(int group) {
    std::lock_guard lock(mutex_);
    Source s;
    s.alive = true;
    s.group = group;
    // The slot of a destroyed source is reused, so an id is unique only among living sources. The
    // generation carries on from the previous owner's instead of restarting.
    for (std::size_t i = 0; i < sources_.size(); ++i)
        if (!sources_[i].alive) {
            s.generation = sources_[i].generation + 1;
            sources_[i] = s;
            return static_cast<SourceId>(i);
        }
    sources_.push_back(s);
    return static_cast<SourceId>(sources_.size()) - 1;
}

void AudioMixer::DestroySource(SourceId id) {
    std::lock_guard lock(mutex_);
    if (id < 0 || id >= static_cast<int>(sources_.size())) return;
    sources_[id].alive = false;
    sources_[id].playing = false;
    // Render looks up sources_ through each voice, and the slot may soon have a new owner.
    // Dropping voices and queued commands together keeps old sounds from reaching that owner.
    std::erase_if(voices_, [id](const Voice& v) { return v.source == id; });
    std::erase_if(pending_, [id](const Command& c) { return c.source == id; });
}

void AudioMixer::SetSourceGroup(SourceId id, int group) {
    std::lock_guard lock(mutex_);
    if (id >= 0 && id < static_cast<int>(sources_.size())) sources_[id].group = group;
}

void AudioMixer::SetSourceVolume(SourceId id, float volume) {
    std::lock_guard lock(mutex_);
    if (id >= 0 && id < static_cast<int>(sources_.size()) && std::isfinite(volume))
        sources_[id].volume = std::max(0.0f, volume);
}

void AudioMixer::SetSourcePitch(SourceId id, float pitch) {
    std::lock_guard lock(mutex_);
    // Pitch stays at or above zero so a voice never runs backwards out of its samples. At 0 it
    // holds its position and does not end.
    if (id >= 0 && id < static_cast<int>(sources_.size()) && std::isfinite(pitch))
        sources_[id].pitch = std::clamp(pitch, 0.0f, 3.0f);
}

void AudioMixer::SetPlayObserver(std::function<void(const PlayEvent&)> observer) {
    std::lock_guard lock(mutex_);
    observer_ = std::move(observer);
}

void AudioMixer::Play(SourceId id, ClipRef clip, bool loop, double startSeconds, double startDsp) {
    std::function<void(const PlayEvent&)> observer;
    PlayEvent event{};
    {
        std::lock_guard lock(mutex_);
        if (id < 0 || id >= static_cast<int>(sources_.size()) || !sources_[id].alive) return;
        Source& s = sources_[id];
        // Set at the request, not at Commit, so IsPlaying is already true right after Play.
        s.playing = clip != nullptr;
        // The observer is copied here and called after the lock is released, so it may call back
        // into the mixer without deadlocking.
        if (clip && observer_) observer = observer_, event = {id, clip.get(), s.pitch, s.volume, false};
        // The move comes after the event has taken the raw pointer. A null clip is queued too:
        // Apply then just ends the old main voice.
        pending_.push_back({Command::Kind::Play, id, std::move(clip), loop, startSeconds, startDsp, 1, ++s.generation});
    }
    if (observer) observer(event);
}

void AudioMixer::Stop(SourceId id) {
    std::lock_guard lock(mutex_);
    if (id < 0 || id >= static_cast<int>(sources_.size()) || !sources_[id].alive) return;
    Source& s = sources_[id];
    s.playing = false;
    // The new generation marks any voice still sounding until Commit as outdated.
    pending_.push_back({Command::Kind::Stop, id, nullptr, false, 0, -1, 1, ++s.generation});
}

void AudioMixer::PlayOneShot(SourceId id, ClipRef clip, float volumeScale) {
    std::function<void(const PlayEvent&)> observer;
    PlayEvent event{};
    {
        std::lock_guard lock(mutex_);
        if (!clip || id < 0 || id >= static_cast<int>(sources_.size()) || !sources_[id].alive) return;
        const float scale = std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 1.0f;
        if (observer_) observer = observer_, event = {id, clip.get(), sources_[id].pitch, sources_[id].volume * scale, true};
        // Generation 0 is a filler: one-shots are not main voices, so their end leaves the
        // source's playing flag alone.
        pending_.push_back({Command::Kind::OneShot, id, std::move(clip), false, 0, -1, scale, 0});
    }
    if (observer) observer(event);
}

bool AudioMixer::IsPlaying(SourceId id) const {
    std::lock_guard lock(mutex_);
    return id >= 0 && id < static_cast<int>(sources_.size()) && sources_[id].playing;
}

// Queued starts are not counted until Commit; voices waiting for a later start time are.
int AudioMixer::VoiceCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(voices_.size());
}

double AudioMixer::dspTime() const {
    std::lock_guard lock(mutex_);
    // Derived from a whole frame count, so no rounding error builds up: 96000 frames at 48000 Hz
    // read as exactly 2 seconds.
    return static_cast<double>(framesRendered_) / rate_;
}

void AudioMixer::Commit() {
    std::lock_guard lock(mutex_);
    // The lock spans the whole queue, so a render sees either none or all of it. Order matters: a
    // one-shot queued after a Stop survives it, one queued before does not.
    for (const Command& c : pending_) Apply(c);
    pending_.clear();
}

void AudioMixer::Apply(const Command& c) {
    switch (c.kind) {
    case Command::Kind::Stop:
        std::erase_if(voices_, [&](const Voice& v) { return v.source == c.source; });
        return;
    case Command::Kind::Play: {
        // Just the main voice is replaced; one-shots of the same source ring on.
        std::erase_if(voices_, [&](const Voice& v) { return v.source == c.source && v.main; });
        if (!c.clip || c.clip->frames() == 0) return;
        Voice v;
        v.source = c.source;
        v.clip = c.clip;
        v.loop = c.loop;
        v.main = true;
        v.generation = c.generation;
        // Converts seconds to clip frames: 1.5 s at 44100 Hz is frame 66150, which a looping clip
        // of 44100 frames wraps to 22050.
        const double start = std::max(0.0, c.startSeconds) * c.clip->sampleRate;
        v.position = c.loop ? std::fmod(start, static_cast<double>(c.clip->frames())) : start;
        // A start time already past begins at the next render from the requested position, without
        // skipping ahead to catch up.
        v.startFrame = c.startDsp >= 0 ? std::llround(c.startDsp * rate_) : framesRendered_;
        voices_.push_back(std::move(v));
        return;
    }
    case Command::Kind::OneShot: {
        Voice v;
        v.source = c.source;
        v.clip = c.clip;
        v.volumeScale = c.volumeScale;
        v.startFrame = framesRendered_;
        voices_.push_back(std::move(v));
        return;
    }
    }
}

// Adds one voice to a stereo buffer, or with a null buffer just advances it, and sets `finished`
// once a voice that does not loop has run out.
void AudioMixer::MixVoice(Voice& v, const Source& s, float* buffer, int frames, bool& finished) const {
    const AudioClip& clip = *v.clip;
    const long n = clip.frames();
    if (n == 0) {
        finished = true;
        return;
    }
    int begin = 0;
    // A scheduled voice can start inside a block: with 1000 frames rendered and a start at 1200, a
    // 512-frame block leaves its first 200 frames untouched.
    if (v.startFrame > framesRendered_) begin = static_cast<int>(std::min<std::int64_t>(frames, v.startFrame - framesRendered_));
    if (begin >= frames) return;
    // Clip frames per output frame: a 44100 Hz clip at pitch 1 in a 48000 Hz mix moves 0.91875 a
    // frame.
    const double step = static_cast<double>(s.pitch) * clip.sampleRate / rate_;
    const float target = s.volume * v.volumeScale;
    if (!buffer) {
        v.position += step * (frames - begin);
        if (v.loop) v.position = std::fmod(v.position, static_cast<double>(n));
        else if (v.position >= static_cast<double>(n)) finished = true;
        // Keeps the gain current while unheard, so a voice that becomes audible later does not
        // ramp from an old level.
        v.lastGain = target;
        return;
    }
    // Gain changes are spread across the block to avoid clicks; a new voice starts directly at its
    // target. Going from 0 to 1 over 4 frames gives 0.25, 0.5, 0.75 and 1.
    const float g0 = v.lastGain < 0 ? target : v.lastGain;
    const float dg = (target - g0) / static_cast<float>(frames - begin);
    const float* data = clip.samples.data();
    const bool stereo = clip.channels == 2;
    for (int i = begin; i < frames; ++i) {
        long idx = static_cast<long>(v.position);
        if (idx >= n) {
            if (!v.loop) {
                finished = true;
                break;
            }
            // The remainder is used because one step may be longer than a very short clip.
            v.position = std::fmod(v.position, static_cast<double>(n));
            idx = static_cast<long>(v.position);
        }
        const float frac = static_cast<float>(v.position - static_cast<double>(idx));
        // Interpolation at the last frame blends into the first when looping, which keeps the seam
        // smooth, and otherwise holds the last sample.
        const long next = idx + 1 < n ? idx + 1 : (v.loop ? 0 : idx);
        const float g = g0 + dg * static_cast<float>(i - begin + 1);
        if (stereo) {
            const float l = data[2 * idx] + (data[2 * next] - data[2 * idx]) * frac;
            const float r = data[2 * idx + 1] + (data[2 * next + 1] - data[2 * idx + 1]) * frac;
            buffer[2 * i] += l * g;
            buffer[2 * i + 1] += r * g;
        } else {
            const float x = (data[idx] + (data[next] - data[idx]) * frac) * g;
            buffer[2 * i] += x;
            buffer[2 * i + 1] += x;
        }
        v.position += step;
    }
    v.lastGain = target;
}

// Runs in two passes, voices into groups and then groups into parents, holding the mutex for the
// whole block.
void AudioMixer::Render(float* out, int frames, const std::vector<Tap>& taps) {
    if (frames <= 0) return;
    std::lock_guard lock(mutex_);
    const bool mixing = out || !taps.empty();
    const std::size_t size = static_cast<std::size_t>(frames) * 2;
    if (mixing)
        for (Group& g : groups_) g.buffer.assign(size, 0.0f);

    for (std::size_t i = 0; i < voices_.size();) {
        Voice& v = voices_[i];
        Source& s = sources_[v.source];
        // A source in group 0 or in an unknown group is not heard, but its voice still advances
        // and ends on time.
        const bool routed = s.group > 0 && s.group < static_cast<int>(groups_.size());
        bool finished = false;
        MixVoice(v, s, mixing && routed ? groups_[s.group].buffer.data() : nullptr, frames, finished);
        if (finished) {
            // If Play was called again but not yet committed, the source's generation has moved
            // on, and the old voice's end must not clear the flag.
            if (v.main && v.generation == s.generation) s.playing = false;
            // The last voice fills the gap and `i` stays put, so the moved voice is still mixed in
            // this block.
            voices_[i] = std::move(voices_.back());
            voices_.pop_back();
        } else {
            ++i;
        }
    }

    if (mixing) {
        // Going from the highest index down, each group has received its children's output before
        // it is filtered and scaled itself.
        for (int k = static_cast<int>(groups_.size()) - 1; k >= 0; --k) {
            Group& g = groups_[k];
            float* b = g.buffer.data();
            if (g.lowpassParam >= 0) {
                g.filter.SetCutoff(paramValues_[g.lowpassParam], rate_);
                g.filter.Process(b, frames);
            }
            // Parameter and player setting multiply: -20 dB is 0.1, and with a user gain of 0.5
            // the target is 0.05.
            const float target = (g.volumeParam >= 0 ? DbToGain(paramValues_[g.volumeParam]) : 1.0f) * g.userGain;
            const float g0 = g.lastGain < 0 ? target : g.lastGain;
            const float dg = (target - g0) / static_cast<float>(frames);
            for (int i = 0; i < frames; ++i) {
                const float gain = g0 + dg * static_cast<float>(i + 1);
                b[2 * i] *= gain;
                b[2 * i + 1] *= gain;
            }
            g.lastGain = target;
            // Taken before the parent's processing, so a tap holds this group and its descendants
            // without the levels above it.
            for (const Tap& t : taps)
                if (t.group == k && t.buffer) std::copy(b, b + size, t.buffer);
            if (k > 0) {
                float* dst = groups_[g.parent].buffer.data();
                for (std::size_t j = 0; j < size; ++j) dst[j] += b[j];
            } else if (out) {
                std::copy(b, b + size, out);
            }
        }
    }
    // Advanced last, because MixVoice compares start frames with the beginning of the block. It
    // moves even when nothing was mixed.
    framesRendered_ += frames;
}

}  // namespace platform
