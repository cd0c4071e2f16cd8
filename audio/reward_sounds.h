#pragma once
// The sounds of rewards and purchases: coins picked up and banked through one shared player
// with a short rate limit, each multiplier step and the combo kill at the top step, windows
// smashing, and the shop box's choice, purchase and refusal.
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

namespace skyswing {

class Coin;
class CustomisationBox;
class DestrucibleSprite;
class GameManager;

// One handler serves every coin below it; a sound within 0.04 s of game time of the last is dropped.
class CoinAudioHandlerScript : public platform::Component {
public:
    platform::Handle<platform::AudioSource> source;
    bool canPlay = true;

    void Start() override;
    void PlayAudio(const platform::ClipRef& clip);

private:
    platform::Routine Rearm();
};

class CoinCollectAudioScript : public platform::Component {
public:
    platform::ClipRef pickup;
    platform::ClipRef bank;
    platform::Handle<Coin> coin;
    bool collected = false;
    platform::Handle<CoinAudioHandlerScript> handler;

    void Start() override;
    void Update() override;
    // The banking sound, called as the coin reaches the wallet.
    void CoinCollect();
};

class WindowAudioScript : public platform::Component {
public:
    platform::Handle<platform::AudioSource> _source;
    platform::Handle<DestrucibleSprite> _destructable;
    std::vector<platform::ClipRef> _clips;  // index 0 is never drawn
    bool isDestroyed = false;

    void Start() override;
    void Update() override;
};

class MultiplierAudioScript : public platform::Component {
public:
    platform::Handle<platform::AudioSource> source;
    platform::Handle<GameManager> gameManager;
    float newMult = 1;
    float oldMult = 1;
    std::vector<platform::ClipRef> multiplierAudio;  // [0..4] reaching steps 1 to 5, [5] the combo

    void Start() override;
    void Update() override;
    // A drone destroyed while the step was 5 at the last two frame updates.
    void ComboPlay();
    void MultiplierPlay(const platform::ClipRef& clip);
};

class ShopAudioScript : public platform::Component {
public:
    platform::Handle<platform::AudioSource> source;
    platform::Handle<CustomisationBox> custom;
    std::vector<platform::ClipRef> clips;  // [0] an owned box chosen, [1] a purchase, [2] a refusal

    // Called as the box is pressed, before the box itself acts on the press.
    void Selected();
};

}  // namespace skyswing
