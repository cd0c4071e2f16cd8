#include "app/key_bindings.h"

#include "platform/scene/game_object.h"
#include "platform/ui/ui_components.h"
#include "shop/shop_screen.h"

namespace skyswing {
namespace {

// Clicks the named control if it is showing; returns whether it did.
bool ClickIfShown(platform::Scene& scene, const std::string& name) {
    platform::GameObject* o = scene.Find(name);  // finds active objects only
    auto* control = o ? o->GetComponent<platform::UIButton>() : nullptr;
    if (!control || !control->interactable || !control->onClick) return false;
    control->onClick();
    return true;
}

}  // namespace

void HandleGameKey(platform::Scene& scene, const std::string& key) {
    // The settings screen lies over the others: only its own controls answer.
    if (scene.Find("SettingsPanel")) {
        if (key == "Escape") ClickIfShown(scene, "SettingsBackButton");
        return;
    }
    // So does the shop: the arrows step the highlighted carousel, Enter presses its centre.
    if (auto* shop = scene.FindObjectOfType<ShopScreen>(); shop && shop->IsOpen()) {
        if (key == "Escape") ClickIfShown(scene, "ShopBackButton");
        else if (key == "Left" || key == "Right") shop->Step(key == "Left" ? -1 : +1);
        else if (key == "Return" || key == "Keypad Enter") shop->PressCentre();
        return;
    }
    // A replay playing takes the keys that would leave or act on the screen under it: they skip it.
    if ((key == "Return" || key == "Keypad Enter" || key == "Escape" || key == "R") && ClickIfShown(scene, "ReplaySkipButton"))
        return;
    if (key == "Return" || key == "Keypad Enter") {
        if (!ClickIfShown(scene, "RestartButton")) ClickIfShown(scene, "StartButton");
    } else if (key == "Escape") {
        if (!ClickIfShown(scene, "ResumeButton")) ClickIfShown(scene, "PauseButton");
    } else if (key == "R") {
        ClickIfShown(scene, "ReplayButton");
    } else if (key == "S") {
        if (!ClickIfShown(scene, "GameOverShopButton")) ClickIfShown(scene, "ShopButton");
    } else if (key == "D") {
        ClickIfShown(scene, "DailyButton");
    }
}

void HandleFocusLost(platform::Scene& scene) { ClickIfShown(scene, "PauseButton"); }

platform::UIButton* HoldControl(const platform::Scene& scene) {
    platform::GameObject* o = scene.Find("ReplaySkipButton");
    if (!o) o = scene.Find("HoldButton");
    return o ? o->GetComponent<platform::UIButton>() : nullptr;
}

}  // namespace skyswing
