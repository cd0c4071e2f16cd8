/*
 * Loading decides from the save table whether the box starts locked. A click then goes to Apply,
 * or to Purchase, which unlocks the box, applies its outfit at once and pays through the wallet.
 * Unlock changes only the box's own look and flag, so it serves both loading and buying, while
 * saving is left to Purchase.
 */
#include "shop/customisation_box.h"

#include "flow/game_manager.h"
#include "platform/core/log.h"
#include "platform/scene/scene.h"
#include "save/simple_save.h"
#include "shop/currency_manager.h"
#include "shop/player_outfit_manager.h"

namespace skyswing {

using save::SimpleSave;

void CustomisationBox::OnLoad() {
    if (priceTxt) priceTxt->text = NumberText(price);
    player = scene().FindObjectOfType<PlayerOutfitManager>(true);
    if (SimpleSave::Load(objectID, "locked") == "unlocked" || objectID == "0001" || objectID == "0002" ||
        objectID == "0003") {
        Unlock();
    } else {
        SetBackground(lockedBox);
        // The carousel's Scroll sets this same flag by position, locked or not, which is how a
        // locked box at the centre can be clicked and bought.
        if (auto* control = Control()) control->interactable = false;
    }
    platform::Log::Info("set up box");
}

platform::UIButton* CustomisationBox::Control() const { return gameObject().GetComponent<platform::UIButton>(); }

void CustomisationBox::SetBackground(const std::string& sprite) {
    if (auto* image = gameObject().GetComponent<platform::Image>()) image->sprite = sprite;
}

void CustomisationBox::Unlock() {
    SetBackground(unlockedBox);
    if (icon) icon->raycastTarget = true;
    if (coinHolder) coinHolder->SetActive(false);
    unlocked = true;
}

void CustomisationBox::ButtonClicked() {
    if (unlocked) Apply();
    else Purchase();
}

void CustomisationBox::Apply() {
    const std::string iconSprite = icon ? icon->sprite : std::string{};
    // Points at the handle of the preview to change. It stays null for a part other than the
    // three, and then neither character nor preview changes.
    platform::Handle<platform::Image>* preview = nullptr;
    if (bodyPart == "Head") {
        if (player) player->SetHead(skin);
        preview = &headIcon;
    } else if (bodyPart == "Body") {
        if (player) player->SetBody(skin);
        preview = &bodyIcon;
    } else if (bodyPart == "Legs") {
        if (player) player->SetLegs(skin);
        preview = &legsIcon;
    }
    if (preview && *preview) (*preview)->sprite = iconSprite;
}

void CustomisationBox::Purchase() {
    CurrencyManager* wallet = CurrencyManager::Instance;
    // A price equal to the balance is accepted: with 50 coins a box at 50 sells and leaves 0.
    if (!wallet || price > wallet->coinCount) {
        platform::Log::Info("Not enough moneys");
        return;
    }
    unlocked = true;
    SimpleSave::Save(objectID, "unlocked");
    Unlock();
    Apply();
    if (salePopup) salePopup->SetActive(true);
    StartRoutine(disablePopup());
    // Has to come before the file is written, so that the unlocked entry and the lower balance are
    // stored together.
    wallet->DetractCoins(price);
    (void)SimpleSave::SaveFile("");
    // The file now holds the lower balance. A run's end saves when the balance grew past the
    // one the manager last knew; left at the old one, the coins of the runs after a purchase
    // would not be saved until they made up for it.
    if (GameManager::Instance) GameManager::Instance->coinCount = wallet->coinCount;
}

platform::Routine CustomisationBox::disablePopup() {
    // The wait suspends only this routine; the purchase goes on to the payment meanwhile.
    co_await platform::WaitSeconds{kPopupSeconds};
    if (salePopup) salePopup->SetActive(false);
}

void CustomisationBox::ResetSprite() {
    if (!unlocked) return;
    SetBackground(unlockedBox);
    selected = false;
    SimpleSave::Save("Selected", "false");
    platform::Log::Info("sprite reset to unlocked");
    (void)SimpleSave::SaveFile("");
}

void CustomisationBox::SelectedSprite() {
    if (!unlocked) return;
    SetBackground(selectedBox);
    selected = true;
    SimpleSave::Save("Selected", "true");
    (void)SimpleSave::SaveFile("");
}

}  // namespace skyswing
