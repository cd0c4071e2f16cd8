#pragma once
// The built-in player. It plays through the operations a person uses (the hold button's press
// and release, the menu's start control and the restart control) and only reads the game.
#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/ui/ui_components.h"

namespace skyswing {

class Player;
class GameManager;
class Button;
class GameOver;

class Autoplayer : public platform::Component {
public:
    float restartDelay = 0.8f;  // real seconds on the game-over screen before restarting
    float releaseClimb = 35;    // degrees of climb at which a swing is let go

    void Start() override;
    void Update() override;

private:
    void Press();
    void Release();
    [[nodiscard]] bool WantsHold() const;
    [[nodiscard]] bool FloorBelow(platform::Vec2 from, float depth) const;
    [[nodiscard]] float ClearRunAhead(float lookahead) const;
    void Click(platform::UIButton* control);

    platform::Handle<Player> player_;
    platform::Handle<GameManager> manager_;
    platform::Handle<Button> button_;
    platform::Handle<GameOver> gameOver_;
    platform::Handle<platform::UIButton> start_;
    bool pressed_ = false;
    bool startClicked_ = false;
    int tapFrames_ = 0;     // frames left in a quick tap
    float releasedAt_ = -1; // game time of the last release that let go of a swing
    double gameOverSince_ = -1;
};

}  // namespace skyswing
