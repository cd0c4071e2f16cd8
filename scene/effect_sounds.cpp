#include "scene/effect_sounds.h"

#include "audio/drone_sounds.h"
#include "audio/game_mixer.h"
#include "audio/player_sounds.h"
#include "audio/reward_sounds.h"
#include "audio/sound_bank.h"
#include "enemies/destrucible_sprite.h"
#include "enemies/drone.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_components.h"
#include "scene/hud_builder.h"
#include "scene/template_store.h"
#include "shop/coin.h"
#include "shop/customisation_box.h"

namespace skyswing {

using platform::AudioSource;
using platform::GameObject;
using platform::Scene;

namespace {

using Mixer = std::shared_ptr<platform::AudioMixer>;

// Effects sit a little under full level so the music stays audible beneath a busy run.
constexpr float kEffectsTrim = 0.65f;

AudioSource& Source(GameObject& o, const Mixer& mixer, const char* group, float volume = 1) {
    auto& source = o.AddComponent<AudioSource>();
    source.SetOutput(GroupOf(mixer, group));
    source.SetVolume(volume * kEffectsTrim);
    return source;
}

// Calls `fn` when the object's animator fires `event`.
template <typename T>
void OnAnimationEvent(GameObject& o, const char* event, T& component, void (T::*fn)()) {
    auto* anim = o.GetComponent<platform::Animator>();
    if (!anim) return;
    platform::Handle<T> target(&component);
    anim->BindEvent(event, [target, fn] {
        if (target) (target.Get()->*fn)();
    });
}

void AddPlayerSounds(Scene& s, GameObject& player, const Mixer& mixer, const SoundBank& bank) {
    // Flip, rope and death, in that order. The flip's whoosh is soft by nature, so it plays loud.
    Source(player, mixer, mixer_groups::kMuffled, 1.5f);
    Source(player, mixer, mixer_groups::kMuffled, 0.7f);
    Source(player, mixer, mixer_groups::kMuffled, 1.0f);
    player.AddComponent<FlipAudioScript>().clipArray = bank.flips;
    player.AddComponent<GrappleAudioScript>().grappleAudioArray = bank.grapples;
    player.AddComponent<PlayerDeathAudioScript>().deathClips = bank.deaths;
    auto& steps = s.CreateObject("Steps", &player);
    Source(steps, mixer, mixer_groups::kMuffled, 0.45f);
    auto& nav = steps.AddComponent<NavigationAudioScript>();
    nav.runClips = bank.steps;
    OnAnimationEvent(player, "RunAudio", nav, &NavigationAudioScript::RunAudio);
}

void AddDroneSounds(Scene& s, GameObject& drone, const Mixer& mixer, const SoundBank& bank) {
    // The explosion plays on the hum's source, so the hum is made quiet in its clip instead.
    auto& hum = Source(drone, mixer, mixer_groups::kEnemies, 1.0f);
    hum.clip = bank.droneHum;
    hum.loop = true;
    Source(drone, mixer, mixer_groups::kEnemies, 0.8f).clip = bank.droneAlert;
    auto& sounds = drone.AddComponent<DroneAudioScript>();
    sounds.destroyedClip = bank.droneExplosion;
    sounds.destroyedClipDebris = bank.droneDebris;
    sounds.mixer = mixer;
    OnAnimationEvent(drone, "DroneDestroyed", sounds, &DroneAudioScript::DroneDestroyed);
    auto& beeper = s.CreateObject("SpotBeeper", &drone);
    auto& spot = beeper.AddComponent<DroneSpotAudioScript>();
    spot.source = &Source(beeper, mixer, mixer_groups::kEnemies, 0.7f);
    spot.source->clip = bank.droneBeep;
    OnAnimationEvent(drone, "DroneSpot", spot, &DroneSpotAudioScript::DroneSpot);
}

void AddCoinSounds(GameObject& coin, const SoundBank& bank) {
    auto& sounds = coin.AddComponent<CoinCollectAudioScript>();
    sounds.pickup = bank.coinPickup;
    sounds.bank = bank.coinBank;
    OnAnimationEvent(coin, "CoinCollect", sounds, &CoinCollectAudioScript::CoinCollect);
}

void AddWindowSounds(GameObject& pane, const Mixer& mixer, const SoundBank& bank) {
    Source(pane, mixer, mixer_groups::kMuffled, 0.7f).clip = bank.glassSmash;
    pane.AddComponent<WindowAudioScript>()._clips = bank.glassShards;
}

// What a copy of a template needs, by what it is: a drone, a coin, or a section with panes.
// `tree` is a list kept from copy to copy (its old contents do not matter).
void AddTemplateSounds(Scene& s, GameObject& root, const Mixer& mixer, const SoundBank& bank,
                       std::vector<GameObject*>& tree) {
    tree.assign(1, &root);
    for (std::size_t i = 0; i < tree.size(); ++i)
        for (GameObject* child : tree[i]->children()) tree.push_back(child);
    for (GameObject* o : tree) {
        if (o->GetComponent<Drone>()) AddDroneSounds(s, *o, mixer, bank);
        if (o->GetComponent<Coin>()) AddCoinSounds(*o, bank);
        if (o->GetComponent<DestrucibleSprite>() && o->CompareTag("Glass")) AddWindowSounds(*o, mixer, bank);
    }
}

void AddShopSounds(Scene& s, const Mixer& mixer, const SoundBank& bank) {
    auto& shopAudio = s.CreateObject("ShopAudio");
    auto& source = Source(shopAudio, mixer, mixer_groups::kInterface, 0.9f);
    for (auto* box : s.FindObjectsOfType<CustomisationBox>(true)) {
        auto& sounds = box->gameObject().AddComponent<ShopAudioScript>();
        sounds.source = &source;
        sounds.custom = box;
        sounds.clips = bank.shop;
        // Before the box's own handling, which a purchase changes.
        if (auto* control = box->gameObject().GetComponent<platform::UIButton>(); control && control->onClick)
            control->onClick = [&sounds, press = std::move(control->onClick)] {
                sounds.Selected();
                press();
            };
    }
}

}  // namespace

void BuildEffectSounds(Scene& s, const HudParts& hud, GameObject& player, const Mixer& mixer, const SoundBank& bank) {
    AddPlayerSounds(s, player, mixer, bank);
    auto& multiplier = hud.canvas->AddComponent<MultiplierAudioScript>();
    Source(*hud.canvas, mixer, mixer_groups::kMuffled, 0.8f);
    multiplier.multiplierAudio = bank.multiplier;
    if (auto* coins = s.Find("CoinInstances")) {
        Source(*coins, mixer, mixer_groups::kMuffled, 1.0f);
        coins->AddComponent<CoinAudioHandlerScript>();
    }
    AddShopSounds(s, mixer, bank);
    // A restart re-arms the death sound.
    for (auto& o : s.objects())
        if (auto* control = o->GetComponent<platform::UIButton>(); o->name() == "RestartButton" && control && control->onClick)
            if (auto* death = player.GetComponent<PlayerDeathAudioScript>())
                control->onClick = [death, click = std::move(control->onClick)] {
                    death->RespawnBool();
                    click();
                };
    if (auto* store = s.FindObjectOfType<TemplateStore>(true))
        store->Decorate([mixer, &bank, kept = std::vector<GameObject*>{}](Scene& scene, GameObject& root) mutable {
            // Taken for the call, so a copy made while the sounds are added would get a list of its own.
            auto tree = std::move(kept);
            AddTemplateSounds(scene, root, mixer, bank, tree);
            kept = std::move(tree);
        });
}

}  // namespace skyswing
