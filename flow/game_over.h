#pragma once
// The game-over screen: takes the controls away at death, shows the overlay a frame later,
// and restarts the next run at once from its restart control.
#include <string>

#include "platform/anim/animator.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_components.h"

namespace skyswing {

class Player;
class DeathFeedback;
class DeathReplay;
class TopRunsBoard;

// How a run ended, in the screen's words.
[[nodiscard]] std::string CauseInWords(const std::string& cause);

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
    // What the screen says about the run that just ended.
    platform::Handle<platform::Text> causeText;
    platform::Handle<platform::Text> runScoreText;
    platform::Handle<platform::GameObject> newBestMark;
    platform::Handle<DeathFeedback> feedback;
    platform::Handle<DeathReplay> replay;
    platform::Handle<TopRunsBoard> board;  // knows the day's course

    void RemoveButton();
    // Shows the screen; its entrance plays once per death however often a death asks for it.
    void GameOverScreen();
    void ResetGame();
    // The pause panel's restart: the run ends as if quit, its best kept, and the next starts.
    void RestartFromPause();

private:
    bool shown_ = false;
};

}  // namespace skyswing
