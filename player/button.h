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

    // The press and release events. While the game is paused, dying or over they change
    // nothing; a press held into a pause and let go during it is let go when play resumes.
    void ButtonDown();
    void ButtonUp();
    // The hold control's press and release, in the player's chosen mode: with tap to hold on,
    // a press starts a hold and the next press ends it, and releases do nothing.
    void PointerDown();
    void PointerUp();
    void Reset();
    void OnLoad() override;
    void FixedUpdate() override;

private:
    [[nodiscard]] bool Paused() const;
    void Press();
    void Release(bool mayTap);

    bool pressed_ = false;         // an accepted press not yet let go
    bool pendingRelease_ = false;  // let go while paused
};

}  // namespace skyswing
