#pragma once
// The shop screen around the carousels: opening and closing it over the menu or the game-over
// screen, the coin balance it shows, and the keyboard's way through it (a focused carousel,
// stepped with the arrows; Enter presses its centred box as a click does).
#include <array>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_components.h"

namespace skyswing {

class CustomisationPanelScroll;

class ShopScreen : public platform::Component {
public:
    platform::Handle<platform::GameObject> panel;
    platform::Handle<CustomisationPanelScroll> scroll;
    platform::Handle<platform::GameObject> salePopup;
    std::vector<platform::Handle<platform::Text>> balanceTexts;
    std::array<platform::Handle<platform::GameObject>, 3> rowMarks;  // head, body, legs
    int focusedRow = 0;

    void Open();
    void Close();
    [[nodiscard]] bool IsOpen() const { return panel && panel->activeSelf(); }
    // Up and down between the carousels; the ends hold.
    void FocusRow(int delta);
    // Steps the focused carousel.
    void Step(int direction);
    // Clicks the focused carousel's centred box.
    void PressCentre();

    void Update() override;

private:
    // The click control of a carousel's centred box.
    [[nodiscard]] platform::UIButton* CentreControl(int row) const;
};

}  // namespace skyswing
