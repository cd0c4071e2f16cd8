#pragma once
// The shop's three carousels of boxes (head, body, legs). One box at a time sits at its strip's
// anchor, the centre, and only that box takes clicks. Opening the shop the first time centres
// the worn outfits; later showings keep the carousels where they were left.
#include <vector>

#include "platform/scene/component.h"
#include "platform/ui/ui_components.h"

namespace skyswing {

class CustomisationBox;

class CustomisationPanelScroll : public platform::Component {
public:
    platform::Handle<platform::RectTransform> headscroll, bodyScroll, LegsScroll;
    std::vector<platform::Handle<CustomisationBox>> headObjects, bodyObjects, legsObjects;
    int headTarget = 0;  // its starting value may be set in the scene
    int bodyTarget = 0;
    int legsTarget = 0;

    void OnLoad() override;
    // Every showing centres the three targets again.
    void OnEnable() override;

    // Step one carousel by `addorsubtract` boxes (negative steps go back); the ends hold.
    void HeadScrolling(int addorsubtract);
    void BodyScrolling(int addorsubtract);
    void LegsScrolling(int addorsubtract);
    // Marks `box` as the selected box of its carousel.
    void ResetBoxes(CustomisationBox& box);

private:
    static void Scroll(platform::RectTransform* strip, std::vector<platform::Handle<CustomisationBox>>& boxes,
                       int& target, int addorsubtract);
};

}  // namespace skyswing
