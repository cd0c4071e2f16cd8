/*
 * Keeps three labels in step with three preference keys and passes them on to the sprite slots.
 * Loading and the three setters all end in UpdateSkin, which dresses every slot again and not just
 * the changed part. The shop's carousels and outfit icons read the same keys, so a renamed key has
 * to change there too.
 */
#include "shop/player_outfit_manager.h"

#include "platform/core/log.h"
#include "platform/core/preferences.h"

namespace skyswing {
namespace {

using platform::Preferences;

// A missing key is written as well as answered, so later readers find a stored label.
std::string StoredChoice(const char* key) {
    if (Preferences::HasKey(key)) return Preferences::GetString(key);
    Preferences::SetString(key, "Default");
    return "Default";
}

}  // namespace

// These point at the members themselves, so filling a slot through them fills the component's own,
// and they hold only while it lives.
std::array<PlayerOutfitManager::Slot*, 14> PlayerOutfitManager::Slots() {
    return {&head,      &torso,     &upperArmL, &lowerArmL, &handL,     &upperArmR, &lowerArmR,
            &handR,     &upperLegL, &lowerLegL, &footL,     &upperLegR, &lowerLegR, &footR};
}

void PlayerOutfitManager::OnLoad() {
    headChoice = StoredChoice("headSkin");
    bodyChoice = StoredChoice("bodySkin");
    legChoice = StoredChoice("legsSkin");
    UpdateSkin();
}

void PlayerOutfitManager::SetHead(const std::string& newChoice) {
    headChoice = newChoice;
    Preferences::SetString("headSkin", newChoice);
    UpdateSkin();
}

void PlayerOutfitManager::SetBody(const std::string& newChoice) {
    bodyChoice = newChoice;
    Preferences::SetString("bodySkin", newChoice);
    UpdateSkin();
}

void PlayerOutfitManager::SetLegs(const std::string& newChoice) {
    legChoice = newChoice;
    Preferences::SetString("legsSkin", newChoice);
    UpdateSkin();
}

void PlayerOutfitManager::UpdateSkin() {
    platform::Log::Info("Setting skin");
    // Holds references to the slots and labels, so nothing is copied; the table must not outlive
    // this call.
    struct Dressing {
        Slot& slot;
        const char* category;
        const std::string& label;
    };
    // Arms and legs name the side last, hands and feet name it first.
    const Dressing dressings[] = {
        {head, "Head", headChoice},           {torso, "Torso", bodyChoice},
        {upperArmL, "UpperArmLeft", bodyChoice}, {lowerArmL, "LowerArmLeft", bodyChoice},
        {handL, "LeftHand", bodyChoice},      {upperArmR, "UpperArmRight", bodyChoice},
        {lowerArmR, "LowerArmRight", bodyChoice}, {handR, "RightHand", bodyChoice},
        {upperLegL, "UpperLegLeft", legChoice}, {lowerLegL, "LowerLegLeft", legChoice},
        {footL, "LeftFoot", legChoice},       {upperLegR, "UpperLegRight", legChoice},
        {lowerLegR, "LowerLegRight", legChoice}, {footR, "RightFoot", legChoice},
    };
    // A slot that was not filled is skipped and the others are still dressed.
    for (const Dressing& d : dressings)
        if (d.slot) d.slot->SetCategoryAndLabel(d.category, d.label);
}

}  // namespace skyswing
