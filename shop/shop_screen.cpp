/*
 * Sits between the input and the carousels: stepping and pressing act on the focused row, and
 * CentreControl finds that row's button from the scroll panel's lists and targets. Update
 * refreshes the balance and the row marks while the panel is active, and lets a highlighted button
 * decide the focused row.
 */
#include "shop/shop_screen.h"

#include <algorithm>

#include "flow/game_manager.h"
#include "shop/currency_manager.h"
#include "shop/customisation_box.h"
#include "shop/customisation_panel_scroll.h"

namespace skyswing {

void ShopScreen::Open() {
    if (!panel) return;
    // A popup cut short when the shop last closed does not greet the next visit.
    if (salePopup) salePopup->SetActive(false);
    panel->SetActive(true);
    // Fills in the balance and marks at once. It has to follow the activation, because Update
    // returns early while the panel is closed.
    Update();
}

void ShopScreen::Close() {
    if (panel) panel->SetActive(false);
}

// From row 2 a delta of 1 gives 3, which is held at 2.
void ShopScreen::FocusRow(int delta) { focusedRow = std::clamp(focusedRow + delta, 0, 2); }

platform::UIButton* ShopScreen::CentreControl(int row) const {
    if (!scroll) return nullptr;
    const auto& boxes = row == 0 ? scroll->headObjects : row == 1 ? scroll->bodyObjects : scroll->legsObjects;
    const int target = row == 0 ? scroll->headTarget : row == 1 ? scroll->bodyTarget : scroll->legsTarget;
    // An empty carousel, a target outside the list and a box that is gone all give null, so
    // callers test the result before using it.
    if (target < 0 || target >= static_cast<int>(boxes.size()) || !boxes[static_cast<std::size_t>(target)]) return nullptr;
    return boxes[static_cast<std::size_t>(target)]->gameObject().GetComponent<platform::UIButton>();
}

void ShopScreen::Step(int direction) {
    if (!scroll || !IsOpen()) return;
    // Taken before the step, which changes the target and with it what CentreControl returns.
    platform::UIButton* before = CentreControl(focusedRow);
    const bool highlighted = before && before->focused;
    if (focusedRow == 0) scroll->HeadScrolling(direction);
    else if (focusedRow == 1) scroll->BodyScrolling(direction);
    else scroll->LegsScrolling(direction);
    // The keyboard's highlight stays on the carousel's centre.
    if (platform::UIButton* after = CentreControl(focusedRow); highlighted && after && after != before) {
        // At an end of the carousel the centre stays the same and this is skipped, so the
        // highlight is not lost.
        before->focused = false;
        after->focused = true;
    }
}

void ShopScreen::PressCentre() {
    if (!IsOpen()) return;
    platform::UIButton* control = CentreControl(focusedRow);
    // A control that is switched off or has no handler ignores the key.
    if (control && control->interactable && control->onClick) control->onClick();
}

void ShopScreen::Update() {
    if (!IsOpen()) return;
    // The keyboard's highlight on a centred box makes its carousel the one the keys step.
    for (int row = 0; row < 3; ++row)
        if (platform::UIButton* control = CentreControl(row); control && control->focused) focusedRow = row;
    const std::string balance = NumberText(CurrencyManager::Instance ? CurrencyManager::Instance->coinCount : 0);
    for (auto& text : balanceTexts)
        if (text) text->text = balance;
    for (std::size_t i = 0; i < rowMarks.size(); ++i)
        if (rowMarks[i]) rowMarks[i]->SetActive(static_cast<int>(i) == focusedRow);
}

}  // namespace skyswing
