/*
 * Turns game state into one-shot sounds. The coin, window and multiplier scripts poll a component
 * on their own object in Update and keep the last value seen, so a change sounds once. Coins hand
 * their clips to a handler found among their parents, whose gate limits the rate, while banking,
 * the combo and the shop box sound only when other code calls in.
 */
#include "audio/reward_sounds.h"

#include "audio/player_sounds.h"
#include "enemies/destrucible_sprite.h"
#include "flow/game_manager.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "shop/coin.h"
#include "shop/currency_manager.h"
#include "shop/customisation_box.h"

namespace skyswing {

void CoinAudioHandlerScript::Start() { source = gameObject().GetComponent<platform::AudioSource>(); }

void CoinAudioHandlerScript::PlayAudio(const platform::ClipRef& clip) {
    // A refused clip is dropped, not queued: of two coins taken in one frame, only the first
    // sounds.
    if (!canPlay) return;
    canPlay = false;
    if (source) {
        source->SetPitch(scene().cosmeticRandom().Range(0.95f, 1.1f));
        source->PlayOneShot(clip);
    }
    StartRoutine(Rearm());
}

platform::Routine CoinAudioHandlerScript::Rearm() {
    co_await platform::WaitSeconds{0.04f};
    canPlay = true;
}

void CoinCollectAudioScript::Start() {
    coin = gameObject().GetComponent<Coin>();
    handler = gameObject().GetComponentInParent<CoinAudioHandlerScript>();
}

void CoinCollectAudioScript::Update() {
    if (coin && coin->collected && !collected) {
        collected = true;
        if (handler) handler->PlayAudio(pickup);
    }
}

void CoinCollectAudioScript::CoinCollect() {
    if (handler) handler->PlayAudio(bank);
}

void WindowAudioScript::Start() {
    _source = gameObject().GetComponent<platform::AudioSource>();
    _destructable = gameObject().GetComponent<DestrucibleSprite>();
}

void WindowAudioScript::Update() {
    if (!_destructable || !_destructable->destroyed || isDestroyed) return;
    isDestroyed = true;
    if (!_source) return;
    _source->SetPitch(scene().cosmeticRandom().Range(0.9f, 1.15f));
    _source->Play();
    _source->PlayOneShot(DrawClip(*this, _clips, 1));
}

void MultiplierAudioScript::Start() {
    source = gameObject().GetComponent<platform::AudioSource>();
    gameManager = gameObject().GetComponent<GameManager>();
}

void MultiplierAudioScript::Update() {
    // Copied before the early return, so oldMult trails by one update: reaching 5 from 4 gives 4
    // and 5 in that frame, and ComboPlay stays silent until the next update makes both 5.
    oldMult = newMult;
    if (!gameManager || gameManager->multiplier == newMult) return;
    newMult = gameManager->multiplier;
    const int step = static_cast<int>(newMult);
    if (step >= 1 && step <= 5 && static_cast<std::size_t>(step - 1) < multiplierAudio.size())
        MultiplierPlay(multiplierAudio[static_cast<std::size_t>(step - 1)]);
}

void MultiplierAudioScript::ComboPlay() {
    if (newMult == 5 && oldMult == 5 && multiplierAudio.size() > 5) MultiplierPlay(multiplierAudio[5]);
}

void MultiplierAudioScript::MultiplierPlay(const platform::ClipRef& clip) {
    if (source) source->PlayOneShot(clip);
}

void ShopAudioScript::Selected() {
    if (!source || !custom || clips.size() < 3) return;
    if (custom->unlocked) {
        source->PlayOneShot(clips[0]);
        return;
    }
    // The box buys with exactly its price in the wallet, so that sounds as a purchase too.
    const CurrencyManager* wallet = CurrencyManager::Instance;
    // Without a wallet the press sounds as a refusal.
    source->PlayOneShot(wallet && wallet->coinCount >= custom->price ? clips[1] : clips[2]);
}

}  // namespace skyswing
