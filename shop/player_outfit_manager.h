#pragma once
// Dresses the character: fourteen body-part sprite slots wear three outfits, one for the head,
// one for the body (torso, arms, hands) and one for the legs (legs, feet). The chosen outfit
// labels live in the preference store, so they outlast the save file and every launch.
#include <array>
#include <string>

#include "platform/render/sprite_library.h"
#include "platform/scene/component.h"

namespace skyswing {

class PlayerOutfitManager : public platform::Component {
public:
    using Slot = platform::Handle<platform::SpriteResolver>;
    Slot head;
    Slot torso, upperArmL, lowerArmL, handL, upperArmR, lowerArmR, handR;
    Slot upperLegL, lowerLegL, footL, upperLegR, lowerLegR, footR;

    std::string headChoice, bodyChoice, legChoice;

    // The fourteen slots in dressing order, for the scene to fill.
    [[nodiscard]] std::array<Slot*, 14> Slots();

    // Reads the stored choices, storing "Default" for a part that has none, and dresses.
    void OnLoad() override;
    // The new label is worn at once and stored under the part's key.
    void SetHead(const std::string& newChoice);
    void SetBody(const std::string& newChoice);
    void SetLegs(const std::string& newChoice);
    void UpdateSkin();
};

}  // namespace skyswing
