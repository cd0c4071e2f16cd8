/*
 * Turns a list of timed notes into a looping clip in one offline pass. Notes become on and off
 * events in frames, sorted by time; the synthesiser then renders up to each event before it is
 * applied, so notes start and stop on exact frames. The loop and its tail are rendered as one
 * stretch, and the tail is then added onto the beginning.
 */
#include "platform/audio/soundfont_renderer.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>

namespace platform {
namespace {

struct Event {
    long frame;
    bool on;
    int channel, key, velocity;
};

// The log handlers belong to the whole process, so they are set only once, even if several threads
// render.
void QuietFluidLog() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) fluid_set_log_function(level, nullptr, nullptr);
    });
}

}  // namespace

ClipRef RenderSoundFont(const SoundFontRender& render, std::string& error) {
    QuietFluidLog();
    // Declared before the synthesiser and so destroyed after it, since the synthesiser uses these
    // settings while it lives.
    std::unique_ptr<fluid_settings_t, decltype(&delete_fluid_settings)> settings(new_fluid_settings(),
                                                                                 &delete_fluid_settings);
    if (!settings) {
        error = "the synthesiser's settings could not be made";
        return nullptr;
    }
    fluid_settings_setnum(settings.get(), "synth.sample-rate", render.sampleRate);
    fluid_settings_setnum(settings.get(), "synth.gain", render.gain);
    fluid_settings_setint(settings.get(), "synth.threadsafe-api", 0);
    std::unique_ptr<fluid_synth_t, decltype(&delete_fluid_synth)> synth(new_fluid_synth(settings.get()),
                                                                        &delete_fluid_synth);
    if (!synth) {
        error = "the synthesiser could not be made";
        return nullptr;
    }
    if (fluid_synth_sfload(synth.get(), render.soundFont.c_str(), 1) == FLUID_FAILED) {
        error = "the SoundFont " + render.soundFont + " could not be loaded";
        return nullptr;
    }
    for (const MidiChannelSetup& c : render.channels) {
        // Channel 9 keeps its drum kit; a program change there would pick another one.
        if (c.channel != 9) fluid_synth_program_change(synth.get(), c.channel, c.program);
        fluid_synth_cc(synth.get(), c.channel, 7, c.volume);
        fluid_synth_cc(synth.get(), c.channel, 10, c.pan);
        fluid_synth_cc(synth.get(), c.channel, 91, c.reverb);
    }

    const double rate = render.sampleRate;
    const long loopFrames = std::lround(render.loopSeconds * rate);
    const long totalFrames = loopFrames + std::lround(render.tailSeconds * rate);
    std::vector<Event> events;
    for (const MidiNote& n : render.notes) {
        const long on = std::lround(n.start * rate);
        // At least one frame after the start, so that a note of zero length still sounds.
        const long off = std::max(on + 1, std::lround((n.start + n.length) * rate));
        // A note-on with velocity 0 means note-off in MIDI, hence the lower limit of 1.
        events.push_back({on, true, n.channel, n.key, std::clamp(n.velocity, 1, 127)});
        // A note held past the loop's end is let go there, so only its release and reverb reach
        // the tail.
        events.push_back({std::min(off, loopFrames), false, n.channel, n.key, 0});
    }
    // Offs before ons at the same frame, so a repeated key restarts cleanly.
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.frame != b.frame ? a.frame < b.frame : !a.on && b.on; });

    std::vector<float> left(totalFrames), right(totalFrames);
    long at = 0;
    // Advances the output to just before the given frame; does nothing if it is already there, as
    // with several events on one frame.
    auto renderTo = [&](long frame) {
        while (at < frame) {
            const int n = static_cast<int>(std::min<long>(frame - at, 4096));
            fluid_synth_write_float(synth.get(), n, left.data(), static_cast<int>(at), 1, right.data(),
                                    static_cast<int>(at), 1);
            at += n;
        }
    };
    for (const Event& e : events) {
        renderTo(std::min(e.frame, totalFrames));
        if (e.on) fluid_synth_noteon(synth.get(), e.channel, e.key, e.velocity);
        else fluid_synth_noteoff(synth.get(), e.channel, e.key);
    }
    renderTo(totalFrames);

    auto clip = std::make_shared<AudioClip>();
    clip->channels = 2;
    clip->sampleRate = render.sampleRate;
    clip->samples.assign(static_cast<std::size_t>(loopFrames) * 2, 0.0f);
    for (long i = 0; i < totalFrames; ++i) {
        // With 8 s of loop and 2 s of tail at 48000 Hz, frame 384000 is added to frame 0 and frame
        // 479999 to frame 95999. A tail longer than the loop wraps round more than once.
        const long j = i % loopFrames;
        clip->samples[2 * j] += left[i];
        clip->samples[2 * j + 1] += right[i];
    }
    return clip;
}

}  // namespace platform
