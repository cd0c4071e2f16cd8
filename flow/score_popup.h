#pragma once
// The floating score shown where points were earned; it removes itself after 3 game seconds.
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/ui/ui_components.h"

namespace skyswing {

class ScorePopup : public platform::Component {
public:
    platform::Handle<platform::Text> whiteText, pinkText, greenText;
    std::string value;

    void UpdateText();

private:
    platform::Routine RemoveLater();
};

}  // namespace skyswing

namespace skyswing {

// Lifts a popup and fades its labels over its short life (only where frames are drawn).
class PopupMotion : public platform::Component {
public:
    float riseSpeed = 4;  // world units per second
    void Start() override;
    void Update() override;

private:
    float age_ = 0;
    platform::recycled::Vector<platform::Handle<platform::Text>> labels_;  // every label under the popup
};

}  // namespace skyswing
