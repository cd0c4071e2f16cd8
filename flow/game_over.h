#pragma once
// The game-over screen: takes the controls away at death, shows the overlay a frame later,
// and restarts the next run at once from its restart control.
#include "platform/anim/animator.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_components.h"

namespace skyswing {

class Player;

class GameOver : public platform::Component {
public:
    platform::Handle<Player> player;
    platform::Handle<platform::UIButton> button;
    platform::Handle<platform::UIButton> restartButton;
    platform::Handle<platform::UIButton> quitButton;
    platform::Handle<platform::GameObject> score;
    platform::Handle<platform::GameObject> Overlay;
    platform::Handle<platform::GameObject> highscoreText;
    platform::Handle<platform::Animator> animator;
    platform::Handle<platform::Text> highScoreTextWhite, highScoreTextGreen, highScoreTextPink;

    void RemoveButton();
    // Shows the screen; its entrance plays once per death however often a death asks for it.
    void GameOverScreen();
    void ResetGame();

private:
    bool shown_ = false;
};

}  // namespace skyswing
