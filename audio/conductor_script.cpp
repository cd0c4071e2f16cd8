/*
 * Start derives the bar length and notes each element's resting scale; Update then compares the
 * song position with the next bar and launches SmoothLerp, which calls Phase once a frame to grow
 * and then shrink the elements. The routine and Phase share elapsedTime and i as members, so only
 * one pulse may run at a time.
 */
#include "audio/conductor_script.h"

#include <cmath>

#include "audio/general_ui_audio_script.h"
#include "flow/game_settings.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace skyswing {

using platform::Vec3;

float NlerpAngle(float from, float to, float t) {
    // Quaternions of rotations about z: (0, 0, sin(a/2), cos(a/2)); nlerp keeps that form.
    const float a = from * platform::kDegToRad / 2, b = to * platform::kDegToRad / 2;
    const float z = std::sin(a) + (std::sin(b) - std::sin(a)) * t;
    const float w = std::cos(a) + (std::cos(b) - std::cos(a)) * t;
    // atan2 needs only the ratio of z to w, so the pair is not normalised first. From 0 to 90
    // degrees, t = 0.5 gives 45 but t = 0.25 about 21.6, as nlerp does not turn at an even rate.
    return 2 * std::atan2(z, w) * platform::kRadToDeg;
}

void ConductorScript::Start() {
    crotchet = 60 / bpm;
    // Four beats to the bar: at 120 bpm a beat lasts 0.5 s and a bar 2 s.
    bar = crotchet * 4;
    dspTimeSong = static_cast<float>(mixer ? mixer->dspTime() : 0.0);
    lastBeat = 0;
    offset = 0.05f;
    originalScales.resize(objects.size());
    for (auto& o : objects) {
        // An empty handle keeps a zero entry, so scales and objects stay matched by index.
        if (o) originalScales[i] = o->transform().localScale();
        ++i;
    }
    randomRotations.resize(objects.size());
    auto* camera = scene().FindWithTag("MainCamera");
    if (camera) uiAudioScript = camera->GetComponent<GeneralUIAudioScript>();
}

void ConductorScript::Update() {
    const double clock = mixer ? mixer->dspTime() : 0.0;
    songPosition = static_cast<float>(clock - static_cast<double>(dspTimeSong)) - offset;
    // The lead is the length of both phases. With a 2 s bar and timeTakes at 0.2, pulses start
    // once the position passes 1.6, then 3.6.
    if (songPosition > lastBeat + bar - 2 * timeTakes) {
        const bool muted = uiAudioScript && uiAudioScript->muteMX;
        if (!muted && !GameSettings::Current().reducedMotion) StartRoutine(SmoothLerp());
        // Adding a whole bar, not storing the current position, keeps late frames from shifting
        // later pulses.
        lastBeat += bar;
    }
}

platform::Routine ConductorScript::SmoothLerp() {
    elapsedTime = 0;
    randomFloat = scene().cosmeticRandom().Range(0.02f, 0.05f);
    scaleChange = {randomFloat, randomFloat, randomFloat};
    i = 0;
    for (float& tilt : randomRotations) {
        float r = scene().cosmeticRandom().Range(-1.5f, 1.5f);
        // Pushes the tilt away from zero so that each one shows: 0.5 becomes 1.5 and -0.5 becomes
        // -1.5, for sizes from 1 to 2.5 degrees.
        r = r < 0 ? r - 1 : r + 1;
        randomFloat = r;
        tilt = r;
        ++i;
    }
    i = 0;
    while (elapsedTime < timeTakes) {
        Phase(true);
        co_await platform::NextFrame{};
    }
    elapsedTime = 0;
    i = 0;
    while (elapsedTime < timeTakes) {
        Phase(false);
        co_await platform::NextFrame{};
    }
}

void ConductorScript::Phase(bool growing) {
    const int n = static_cast<int>(objects.size());
    if (i >= n) {
        i = 0;
        return;
    }
    for (int k = 0; k < n && i < n; ++k) {
        const float t = platform::Clamp01(elapsedTime / timeTakes);
        // Both phases work from the stored resting scale, not the current one, so rounding does
        // not build up over many pulses.
        const Vec3 rest = originalScales[i];
        const Vec3 big = rest + scaleChange;
        if (auto* o = objects[i].Get()) {
            o->transform().SetLocalScale(growing ? rest + scaleChange * t : big - scaleChange * t);
            const float angle = growing ? NlerpAngle(0, randomRotations[i], t) : NlerpAngle(randomRotations[i], 0, t);
            o->transform().SetLocalEulerAngles({0, 0, angle});
        }
        ++i;
        elapsedTime += time().deltaTime;
    }
}

}  // namespace skyswing
