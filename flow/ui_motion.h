#pragma once
// Looks driven by animator states: panels that slide in and out, the menu's countdown,
// the game-over fade.
#include "platform/anim/animator.h"
#include "platform/scene/component.h"
#include "platform/ui/ui_components.h"

namespace skyswing {

// Slides its object's rectangle in from `hiddenOffset` while the animator shows it, and
// deactivates `content` while fully hidden.
class ShowHideMotion : public platform::Component {
public:
    platform::Handle<platform::Animator> animator;
    platform::Handle<platform::GameObject> content;
    platform::Vec2 shownPosition{};
    platform::Vec2 hiddenOffset{0, -160};

    void LateUpdate() override;
};

// Shows "3", "2", "1" while the menu animator counts down, and hides the menu's controls.
class CountdownDisplay : public platform::Component {
public:
    platform::Handle<platform::Animator> animator;
    platform::Handle<platform::Text> label;
    platform::Handle<platform::GameObject> menuControls;

    void LateUpdate() override;
};

}  // namespace skyswing
