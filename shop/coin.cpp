#include "shop/coin.h"

#include "platform/core/log.h"
#include "platform/physics/collider2d.h"
#include "platform/scene/scene.h"
#include "shop/currency_manager.h"

namespace skyswing {

using platform::Vec3;

void Coin::OnLoad() {
    if (CurrencyManager::Instance) coinUI = CurrencyManager::Instance->coinUI;
}

void Coin::Destruct() {
    if (touched_) return;
    touched_ = true;
    anim = gameObject().GetComponent<platform::Animator>();
    collected = true;
    // Its touch has done its work: a pickup riding along to the counter would only be taken out
    // of the broad phase and put back every step.
    if (auto* c = gameObject().GetComponent<platform::Collider2D>()) c->SetEnabled(false);
}

void Coin::FixedUpdate() {
    if (!collected) return;
    platform::Log::Debug("moving coin");
    // A child of the counter rides along with the camera; only its offset closes in, so the
    // flight takes as many steps as the coin was units away, however fast the runner goes.
    platform::GameObject* counter = coinUI.Get();
    if (counter && gameObject().parent() != counter) gameObject().SetParent(counter, true);
    Vec3 offset = counter ? transform().localPosition() : Vec3{};
    const float distance = offset.Length();
    offset = distance <= kFlightStep ? Vec3{} : offset * ((distance - kFlightStep) / distance);
    if (counter) transform().SetLocalPosition(offset);
    if (offset == Vec3{}) StartRoutine(Destroy());
}

platform::Routine Coin::Destroy() {
    collected = false;
    if (CurrencyManager::Instance) CurrencyManager::Instance->AddCoin();
    platform::Log::Debug("add coin");
    if (anim) anim->SetTrigger("Collect");
    co_await platform::WaitSeconds{kCollectSeconds};
    platform::Log::Debug("Destroy Coin");
    scene().Destroy(gameObject());
}

}  // namespace skyswing
