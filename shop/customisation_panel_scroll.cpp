/*
 * Each carousel is a strip, a list of its boxes and a target index into that list. OnLoad fills
 * the lists and aims the targets at the worn outfits, and OnEnable and the step methods all go
 * through Scroll, which moves the strip and hands the clicks to the centred box. OnLoad has to run
 * first, since Scroll does nothing with an empty list.
 */
#include "shop/customisation_panel_scroll.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/preferences.h"
#include "platform/scene/game_object.h"
#include "platform/sdl/ui_layout.h"
#include "shop/customisation_box.h"

namespace skyswing {
namespace {

using Boxes = std::vector<platform::Handle<CustomisationBox>>;

// Layout is worked out on the reference screen: the strip's own units are its pixels there.
constexpr float kLayoutWidth = platform::kReferenceWidth, kLayoutHeight = platform::kReferenceHeight;

// The order in which the boxes are found becomes the order of the steps, as targets are indexes
// into this list. A null strip gives an empty list.
Boxes Gather(platform::RectTransform* strip) {
    Boxes boxes;
    if (strip)
        for (CustomisationBox* box : strip->gameObject().GetComponentsInChildren<CustomisationBox>())
            boxes.emplace_back(box);
    return boxes;
}

// The last box that sells the stored label; `target` is kept when none does.
void TargetWorn(const Boxes& boxes, const char* key, int& target) {
    // The fallback is the label PlayerOutfitManager stores for a part without a choice, so the
    // result is the same whether or not it has loaded yet.
    const std::string worn = platform::Preferences::GetString(key, "Default");
    for (std::size_t i = 0; i < boxes.size(); ++i)
        if (boxes[i] && boxes[i]->skin == worn) target = static_cast<int>(i);
}

void SetClickable(CustomisationBox* box, bool on) {
    if (!box) return;
    if (auto* control = box->gameObject().GetComponent<platform::UIButton>()) control->interactable = on;
}

}  // namespace

void CustomisationPanelScroll::OnLoad() {
    platform::Log::Info("help");
    headObjects = Gather(headscroll.Get());
    TargetWorn(headObjects, "headSkin", headTarget);
    bodyObjects = Gather(bodyScroll.Get());
    TargetWorn(bodyObjects, "bodySkin", bodyTarget);
    legsObjects = Gather(LegsScroll.Get());
    TargetWorn(legsObjects, "legsSkin", legsTarget);
}

void CustomisationPanelScroll::OnEnable() {
    // A step of 0 keeps the target, yet still clamps it, places the strip and sets which box takes
    // clicks.
    HeadScrolling(0);
    BodyScrolling(0);
    LegsScrolling(0);
}

void CustomisationPanelScroll::HeadScrolling(int addorsubtract) {
    platform::Log::Info("moving scroll");
    Scroll(headscroll.Get(), headObjects, headTarget, addorsubtract);
}

void CustomisationPanelScroll::BodyScrolling(int addorsubtract) {
    Scroll(bodyScroll.Get(), bodyObjects, bodyTarget, addorsubtract);
}

void CustomisationPanelScroll::LegsScrolling(int addorsubtract) {
    Scroll(LegsScroll.Get(), legsObjects, legsTarget, addorsubtract);
}

void CustomisationPanelScroll::Scroll(platform::RectTransform* strip, Boxes& boxes, int& target, int addorsubtract) {
    // An empty carousel has nothing to centre; its target stays where it is.
    if (!strip || boxes.empty()) return;
    // With five boxes, a step of 1 from target 4 gives 5, which is held at 4. The list is known
    // not to be empty here, so the upper bound is at least 0.
    target = std::clamp(target + addorsubtract, 0, static_cast<int>(boxes.size()) - 1);
    CustomisationBox* centre = boxes[static_cast<std::size_t>(target)].Get();
    if (auto* rt = centre ? centre->gameObject().GetComponent<platform::RectTransform>() : nullptr) {
        // The box's offset from the strip's pivot does not depend on where the strip is now.
        const platform::Rect box = rt->ScreenRect(kLayoutWidth, kLayoutHeight);
        const platform::Rect own = strip->ScreenRect(kLayoutWidth, kLayoutHeight);
        // For a strip at x 100, 1000 wide with pivot 0.5, the pivot is at 600. A box at 700, 200
        // wide, has its centre at 800, so local is 200 and the strip goes to -200.
        const float local = box.x + box.w / 2 - (own.x + own.w * strip->pivot.x);
        strip->anchoredPosition = {-local, 0};
    }
    // All go off before the centre goes on; the other way round the centred box would be switched
    // off too.
    for (auto& box : boxes) SetClickable(box.Get(), false);
    SetClickable(centre, true);
}

void CustomisationPanelScroll::ResetBoxes(CustomisationBox& box) {
    Boxes* boxes = box.bodyPart == "Head"   ? &headObjects
                   : box.bodyPart == "Body" ? &bodyObjects
                   : box.bodyPart == "Legs" ? &legsObjects
                                            : nullptr;
    if (!boxes) return;
    for (auto& each : *boxes) {
        if (each) each->ResetSprite();
        platform::Log::Info("reset boxes");
    }
    // Comes after the loop, which also resets this box when it is in the list.
    box.SelectedSprite();
}

}  // namespace skyswing
