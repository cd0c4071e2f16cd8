#pragma once
// The one button: turns press length into a hold (aim and swing) or a tap (a flip in the air).
// Every release cuts the rope. Presses are timed in game time at physics-step granularity.
#include "platform/scene/component.h"

namespace skyswing {

class Player;
class Rope;

class Button : public platform::Component {
public:
    platform::Handle<Player> player;
    platform::Handle<Rope> rope;
    float timerLength = 0.2f;
    bool buttonLift = true;
    bool useTimer = false;
    float startTime = 0;
    float heldTime = 0;

    void ButtonDown();
    void ButtonUp();
    void Reset();
    void OnLoad() override;
    void FixedUpdate() override;
};

}  // namespace skyswing
