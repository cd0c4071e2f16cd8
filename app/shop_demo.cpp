/*
 * Runs the shop visit as a state machine, advanced by Update through Playing, Stepping, Buying,
 * Leaving and Running to Done. Buttons are looked up by name and their own handlers called, so a
 * hidden or disabled control stops the visit as it would stop a player. The autoplayer is off from
 * the opening of the shop until the next run starts, and Finish turns it back on when a step
 * fails. Summary can be read at any point, also after an early end.
 */
#include "app/shop_demo.h"

#include "app/autoplayer.h"
#include "flow/game_manager.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui_components.h"
#include "player/player.h"
#include "shop/currency_manager.h"
#include "shop/customisation_box.h"
#include "shop/customisation_panel_scroll.h"
#include "shop/player_outfit_manager.h"

namespace skyswing {
namespace {

// Gives null for a control that is absent, hidden or not interactable, so callers need one test
// only.
platform::UIButton* Control(platform::Scene& scene, const std::string& name) {
    platform::GameObject* o = scene.Find(name);  // showing ones only
    auto* control = o ? o->GetComponent<platform::UIButton>() : nullptr;
    return control && control->interactable ? control : nullptr;
}

bool Click(platform::Scene& scene, const std::string& name) {
    platform::UIButton* control = Control(scene, name);
    if (!control || !control->onClick) return false;
    control->onClick();
    return true;
}

float Balance() { return CurrencyManager::Instance ? CurrencyManager::Instance->coinCount : 0; }

}  // namespace

// Grants a step and books the next one in the same call, so ask it once per frame and act whenever
// it says yes. It uses real time, which lets the visit go on if game time is paused.
bool ShopDemo::Due() {
    if (time().realtimeSinceStartup < nextAction_) return false;
    nextAction_ = time().realtimeSinceStartup + actionDelay;
    return true;
}

void ShopDemo::ChooseTarget() {
    auto* scroll = scene().FindObjectOfType<CustomisationPanelScroll>();
    if (!scroll) return;
    // Takes the dearest locked box within the balance, the first one on a tie. With 30 coins and
    // locked boxes at 10, 25 and 40, the one at 25 is chosen.
    for (auto& box : scroll->bodyObjects)
        if (box && !box->unlocked && box->price <= Balance() && (!target_ || box->price > target_->price)) target_ = box;
}

// Ends the visit early with a reason for Summary. The autoplayer is switched on again here,
// because the failing step may have come after it was switched off.
void ShopDemo::Finish(const char* why) {
    stopped_ = why;
    phase_ = Phase::Done;
    if (auto* autoplayer = scene().FindObjectOfType<Autoplayer>(true)) autoplayer->SetEnabled(true);
}

void ShopDemo::Update() {
    auto* autoplayer = scene().FindObjectOfType<Autoplayer>(true);
    switch (phase_) {
        case Phase::Playing: {
            if (!Control(scene(), "GameOverShopButton") || Balance() < visitWith) return;
            if (autoplayer) autoplayer->SetEnabled(false);
            // Read before the shop opens, so that coins_before is the balance the visit began
            // with.
            before_ = Balance();
            if (!Click(scene(), "GameOverShopButton")) return Finish("the shop did not open");
            ChooseTarget();
            if (!target_) return Finish("nothing in the body carousel is affordable");
            // Label and price are copied because Summary and the Running check need them after the
            // shop is left, when the box's handle may be empty.
            label_ = target_->skin;
            price_ = target_->price;
            phase_ = Phase::Stepping;
            nextAction_ = time().realtimeSinceStartup + actionDelay;
            return;
        }
        case Phase::Stepping: {
            if (!Due()) return;
            auto* scroll = scene().FindObjectOfType<CustomisationPanelScroll>();
            if (!scroll || !target_) return Finish("the shop closed");
            const auto& boxes = scroll->bodyObjects;
            // The carousel has arrived. Nothing is clicked in this step, and as Due has already
            // booked the next time, the purchase follows one delay later.
            if (boxes[static_cast<std::size_t>(scroll->bodyTarget)] == target_) {
                phase_ = Phase::Buying;
                return;
            }
            // Compares positions in the list: a target at index 3 with the carousel at 1 needs the
            // next button. One press is made per step, and the position is checked again before
            // another.
            const bool forward = [&] {
                for (std::size_t i = 0; i < boxes.size(); ++i)
                    if (boxes[i] == target_) return static_cast<int>(i) > scroll->bodyTarget;
                return true;
            }();
            platform::UIButton* step = Control(scene(), forward ? "ShopNextBody" : "ShopPrevBody");
            if (!step || !step->onPointerDown) return Finish("the body carousel has no step control");
            // The step buttons act on the press, not on a click, so Click would not serve here.
            step->onPointerDown();
            return;
        }
        case Phase::Buying: {
            if (!Due()) return;
            auto* control = target_ ? target_->gameObject().GetComponent<platform::UIButton>() : nullptr;
            if (!control || !control->interactable || !control->onClick) return Finish("the box takes no click");
            control->onClick();
            // The handler returns no result, so the box's unlocked flag tells whether the purchase
            // went through.
            if (!target_->unlocked) return Finish("the purchase was refused");
            after_ = Balance();
            if (onBought) onBought();
            phase_ = Phase::Leaving;
            nextAction_ = time().realtimeSinceStartup + actionDelay * 3;  // the popup shows a while
            return;
        }
        case Phase::Leaving:
            if (!Due()) return;
            // The order matters: the restart button is looked up only after the back button's
            // handler has run, and it must be showing by then.
            if (!Click(scene(), "ShopBackButton") || !Click(scene(), "RestartButton")) return Finish("no way back to a run");
            if (autoplayer) autoplayer->SetEnabled(true);
            phase_ = Phase::Running;
            nextAction_ = time().realtimeSinceStartup + 3;
            return;
        case Phase::Running: {
            auto* outfits = scene().FindObjectOfType<PlayerOutfitManager>();
            auto* player = scene().FindObjectOfType<Player>();
            // Refreshed each frame before the wait is tested, so the value kept is that of the
            // frame that ends the visit. The torso, when there is one, must carry the label as
            // well as the saved choice.
            worn_ = outfits && outfits->bodyChoice == label_ && (!outfits->torso || outfits->torso->label() == label_);
            if (!player || !player->playerAlive || time().realtimeSinceStartup < nextAction_) return;
            if (onNextRun) onNextRun();
            phase_ = Phase::Done;
            return;
        }
        case Phase::Done: return;
    }
}

nlohmann::json ShopDemo::Summary() const {
    nlohmann::json s;
    s["bought"] = label_;
    s["part"] = "Body";
    s["price"] = price_;
    s["coins_before"] = before_;
    s["coins_after"] = after_;
    s["worn_in_next_run"] = worn_;
    // A reason from Finish comes first; without one, any phase short of Done means the session was
    // cut off.
    if (!stopped_.empty()) s["stopped"] = stopped_;
    else if (phase_ != Phase::Done) s["stopped"] = "the session ended before the visit was over";
    return s;
}

}  // namespace skyswing
