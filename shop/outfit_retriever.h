#pragma once
// Shows the worn outfit of one part as an icon on a UI image, once, when the image loads.
// It does not follow later changes: the shop box updates the preview itself.
#include <string>

#include "platform/scene/component.h"
#include "platform/ui/ui_components.h"

namespace skyswing {

class OutfitRetriever : public platform::Component {
public:
    std::string currentOutfit;
    std::string bodyPart;  // "Head", "Body" or "Legs"
    platform::Handle<platform::Image> image;
    // One icon sprite per outfit label.
    std::string blackAndWhite, cyanAndOrange, cyanAndPurple, cyanAndWhite, gold, greenAndBlack, greenAndRed,
        pineapple, purpleandBlue, yellowandOrange, pink, regular, Zolo;

    void OnLoad() override;
};

}  // namespace skyswing
