#pragma once
// A shop box: sells one outfit of one part for a price in coins, remembers in the save table
// that it was bought, and once unlocked puts its outfit on the character and on the shop's
// preview when it is clicked. Boxes "0001", "0002" and "0003" are free from the start.
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_components.h"

namespace skyswing {

class PlayerOutfitManager;

class CustomisationBox : public platform::Component {
public:
    platform::Handle<PlayerOutfitManager> player;  // found when the box loads
    std::string bodyPart;                          // "Head", "Body" or "Legs"
    std::string skin;                              // the outfit label sold and applied
    float price = 0;
    platform::Handle<platform::GameObject> salePopup;
    platform::Handle<platform::Image> icon;
    platform::Handle<platform::Image> headIcon, bodyIcon, legsIcon;
    bool unlocked = false;
    bool selected = false;
    std::string objectID;  // the box's key in the save table
    platform::Handle<platform::GameObject> coinHolder;
    std::string lockedBox, unlockedBox, selectedBox;  // background sprites
    platform::Handle<platform::Text> priceTxt;

    static constexpr float kPopupSeconds = 3;

    void OnLoad() override;
    // Applies an unlocked box; tries to buy a locked one.
    void ButtonClicked();
    // The plain unlocked look; a locked box is left as it is.
    void ResetSprite();
    // The selected look; a locked box is left as it is.
    void SelectedSprite();
    void Apply();

private:
    void Unlock();
    void Purchase();
    platform::Routine disablePopup();
    void SetBackground(const std::string& sprite);
    [[nodiscard]] platform::UIButton* Control() const;
};

}  // namespace skyswing
