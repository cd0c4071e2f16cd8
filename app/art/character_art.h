#pragma once
// The character's art: fourteen body parts in thirteen outfits, their sprite library and the
// outfit icons of the shop.
#include <array>
#include <memory>
#include <string>

#include "platform/core/math.h"
#include "platform/render/pixel_canvas.h"
#include "platform/render/sprite_library.h"

namespace skyswing::art {

enum class PartKind { Head, Torso, UpperArm, LowerArm, Hand, UpperLeg, LowerLeg, Foot };

struct BodyPart {
    const char* category;
    PartKind kind;
    bool farSide;  // the limbs on the side away from the viewer
};

inline constexpr std::array<BodyPart, 14> kBodyParts{{
    {"Head", PartKind::Head, false},
    {"Torso", PartKind::Torso, false},
    {"UpperArmLeft", PartKind::UpperArm, true},
    {"LowerArmLeft", PartKind::LowerArm, true},
    {"LeftHand", PartKind::Hand, true},
    {"UpperArmRight", PartKind::UpperArm, false},
    {"LowerArmRight", PartKind::LowerArm, false},
    {"RightHand", PartKind::Hand, false},
    {"UpperLegLeft", PartKind::UpperLeg, true},
    {"LowerLegLeft", PartKind::LowerLeg, true},
    {"LeftFoot", PartKind::Foot, true},
    {"UpperLegRight", PartKind::UpperLeg, false},
    {"LowerLegRight", PartKind::LowerLeg, false},
    {"RightFoot", PartKind::Foot, false},
}};

inline constexpr std::array<const char*, 13> kOutfitLabels{
    "Default", "BlackAndWhite", "CyanAndOrange", "CyanAndPurple", "CyanAndWhite", "Gold",     "GreenAndBlack",
    "GreenAndRed", "Pineapple", "PurpleAndBlue", "YellowAndOrange", "Pink", "Zolo"};

// The part's shape in world units (a figure 1 wide and 2 tall), without the halo margin.
[[nodiscard]] platform::Vec2 PartBodySize(PartKind kind);
// The part's sprite size in world units: the shape plus the margin its halo needs.
[[nodiscard]] platform::Vec2 PartSpriteSize(PartKind kind);

[[nodiscard]] std::string PartSprite(const std::string& category, const std::string& label);
[[nodiscard]] std::shared_ptr<platform::SpriteLibrary> MakeCharacterSpriteLibrary();
// The shop icon of an outfit label: "icon/<Label>".
[[nodiscard]] std::string OutfitIconSprite(const std::string& label);

// The icon of one part ("Head", "Body" or "Legs") in an outfit: "icon/<Part>/<Label>".
[[nodiscard]] std::string PartIconSprite(const std::string& part, const std::string& label);

// Paints "char/<Category>/<Label>", "icon/<Label>" and "icon/<Part>/<Label>"; false for other names.
bool PaintCharacterSprite(const std::string& name, platform::PixelCanvas& out);

}  // namespace skyswing::art

namespace skyswing {
using art::MakeCharacterSpriteLibrary;
using art::OutfitIconSprite;
}  // namespace skyswing
