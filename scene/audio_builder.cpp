/*
 * Builds the scene's sound objects around one mixer, which every source and most of the scripts
 * here share. `BuildAudio` makes the mixer, puts the interface sound on the camera, then adds the
 * music layers, the speed loops, the button sounds, the conductor and the effects, and ends with
 * the output. The interface objects must already exist, with their click handlers set, because the
 * wiring finds them in the scene and wraps what it finds. The click handlers keep a reference to
 * the settings component on the camera, so that component must outlive the controls.
 */
#include "scene/audio_builder.h"

#include <functional>

#include "audio/conductor_script.h"
#include "audio/game_mixer.h"
#include "audio/general_ui_audio_script.h"
#include "audio/metronome_script.h"
#include "audio/music_controller_script.h"
#include "audio/music_library.h"
#include "audio/music_script.h"
#include "audio/pause_audio_change_script.h"
#include "audio/sound_bank.h"
#include "audio/speed_state_audio_script.h"
#include "audio/volume_settings_script.h"
#include "flow/menu_script.h"
#include "scene/effect_sounds.h"
#include "shop/customisation_box.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/audio_source.h"
#include "platform/core/data_folder.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_components.h"
#include "player/player.h"
#include "scene/hud_builder.h"

namespace skyswing {

using platform::AudioSource;
using platform::GameObject;
using platform::Scene;

namespace {

// The group decides which mixer volume governs the source. The clip is left unset for the caller
// to fill in.
AudioSource& AddSource(GameObject& o, const std::shared_ptr<platform::AudioMixer>& mixer, const std::string& group) {
    auto& source = o.AddComponent<AudioSource>();
    source.SetOutput(GroupOf(mixer, group));
    return source;
}

void BuildMusic(Scene& s, GameObject& canvas, const std::shared_ptr<platform::AudioMixer>& mixer,
                const AudioOptions& options) {
    // With music off these stay empty, but the layer objects, scripts and sources are still built,
    // so the scene has the same shape either way.
    std::array<platform::ClipRef, kMusicLayers> clips;
    if (options.music)
        clips = LoadMusic(FindSoundFont(), options.musicCache.empty() ? platform::DataFolder::Path() + "/music"
                                                                      : options.musicCache);
    auto& music = s.CreateObject("Music", &canvas);
    music.AddComponent<MusicControllerScript>().mixer = mixer;
    for (int layer = 0; layer < kMusicLayers; ++layer) {
        auto& o = s.CreateObject("MusicLayer" + std::to_string(layer), &music);
        // The volume parameter and the output group below come from the same layer index; they
        // must stay paired, or a layer's script would drive the volume of a group its own source
        // does not play through.
        o.AddComponent<MusicScript>().groupVolumeName = MusicLayerParameter(layer);
        auto& source = AddSource(o, mixer, MusicLayerGroup(layer));
        source.clip = clips[layer];
        source.loop = true;
        source.playOnLoad = true;  // all five start on one sample, with the scene
    }
}

void BuildSpeedLoops(Scene& s, GameObject& player, const std::shared_ptr<platform::AudioMixer>& mixer,
                     const SoundBank& bank) {
    auto& o = s.CreateObject("SpeedLoops", &player);
    // Wind and rush become two sources on one object, both in the speed group, so a change to that
    // group's volume affects them together.
    for (const auto& clip : {bank.wind, bank.rush}) {
        auto& source = AddSource(o, mixer, mixer_groups::kSpeed);
        source.clip = clip;
        source.loop = true;
        source.playOnLoad = true;
    }
    o.AddComponent<SpeedStateAudioScript>().mixer = mixer;
}

// Every control of the screens clicks; the menu's two sound indicators become the mute toggles.
void WireInterfaceSounds(Scene& s, const HudParts& hud, GeneralUIAudioScript& settings) {
    // Controls without a handler are skipped, and a handler assigned after this pass would replace
    // the wrapper and lose the click sound. Running the pass twice would wrap a control twice and
    // sound it twice.
    for (auto& object : s.objects()) {
        auto* control = object->GetComponent<platform::UIButton>();
        // Shop boxes sound through their own shop sound.
        if (!control || !control->onClick || object->GetComponent<CustomisationBox>()) continue;
        const bool big = object->name() == "StartButton" || object->name() == "RestartButton";
        // The old handler is moved into the new one before the assignment, so `click` still runs
        // the control's own action, after the sound.
        control->onClick = [&settings, big, click = std::move(control->onClick)] {
            big ? settings.ButtonBigAudio() : settings.ButtonSmallAudio();
            click();
        };
    }
    // The indicators become buttons only after the loop above, so they get no click sound from it;
    // their handler calls `ToggleAudio` instead. An indicator missing from the scene is skipped.
    auto toggle = [&s, &settings](const char* indicator, std::function<void(GeneralUIAudioScript&)> mute) {
        auto* o = s.Find(indicator);
        if (!o) return;
        // The image has to take part in hit tests, or presses on the indicator would not reach its
        // new button.
        if (auto* image = o->GetComponent<platform::Image>()) image->raycastTarget = true;
        o->AddComponent<platform::UIButton>().onClick = [&settings, mute] {
            settings.ToggleAudio();
            mute(settings);
        };
    };
    toggle("MusicIndicator", &GeneralUIAudioScript::MuteMX);
    toggle("SFXIndicator", &GeneralUIAudioScript::MuteSFX);
    // The music setting flips the menu's `SFXMute` indicator and the effects setting its
    // `musicMute` one, so each field holds the other button's crossed-out mark.
    if (hud.menu) {
        // This swap must happen once per menu, since a second one would put the fields back.
        std::swap(hud.menu->musicMute, hud.menu->SFXMute);
        // The menu's countdown state raises this event three times, at 0, 1 and 2 seconds.
        if (hud.menu->anim) hud.menu->anim->BindEvent("Countdown", [&settings] { settings.Countdown(); });
    }
}

// Takes the beat from the music's own tempo constant. Names missing from the scene, or without a
// `RectTransform`, are left out of the list.
void BuildConductor(Scene& s, GameObject& canvas, const std::shared_ptr<platform::AudioMixer>& mixer) {
    auto& conductor = s.CreateObject("Conductor", &canvas).AddComponent<ConductorScript>();
    conductor.bpm = kMusicBpm;
    conductor.mixer = mixer;
    for (const char* name : {"Logo", "StartButton", "MusicIndicator", "SFXIndicator"})
        if (auto* o = s.Find(name))
            if (auto* rect = o->GetComponent<platform::RectTransform>()) conductor.objects.emplace_back(rect);
}

}  // namespace

// `hud.canvas` must be set, as the music, the muffle and the conductor are built on it; `hud.menu`
// may be null.
void BuildAudio(Scene& s, const HudParts& hud, GameObject& camera, GameObject& player, const AudioOptions& options) {
    auto mixer = MakeGameMixer();
    // Fades started before the first frame has been timed step by a frame's length.
    camera.AddComponent<MetronomeScript>().time = 1.0f / 60;
    auto& settings = camera.AddComponent<GeneralUIAudioScript>();
    AddSource(camera, mixer, mixer_groups::kInterface);
    settings.mixer = mixer;
    camera.AddComponent<VolumeSettingsScript>().mixer = mixer;
    const SoundBank& bank = GameSounds(options.effects);
    const auto& ui = bank.ui;
    // The interface clips are copied in the bank's order, so their positions in `clipArray` follow
    // that order.
    settings.clipArray.assign(ui.begin(), ui.end());

    BuildMusic(s, *hud.canvas, mixer, options);
    auto& muffle = hud.canvas->AddComponent<PauseAudioChangeScript>();
    muffle.mixer = mixer;
    muffle.player = player.GetComponent<Player>();
    BuildSpeedLoops(s, player, mixer, bank);
    WireInterfaceSounds(s, hud, settings);
    BuildConductor(s, *hud.canvas, mixer);
    BuildEffectSounds(s, hud, player, mixer, bank);
    // Last, so that every sound asked for in a frame's updates is heard from the same buffer.
    s.CreateObject("AudioOutput").AddComponent<platform::AudioOutput>().mixer = mixer;
}

}  // namespace skyswing
