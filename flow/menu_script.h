#pragma once
// The main menu: its start control hides the menu and starts the run after 3 real seconds; its
// daily control does the same on the day's course.
#include "platform/anim/animator.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace skyswing {

class GameManager;
class Player;
class TopRunsBoard;

class MenuScript : public platform::Component {
public:
    platform::Handle<GameManager> manager;
    platform::Handle<platform::Animator> anim;
    platform::Handle<platform::GameObject> musicMute;
    platform::Handle<platform::GameObject> SFXMute;
    platform::Handle<Player> player;
    platform::Handle<TopRunsBoard> board;  // knows the day's course

    void StartGame();
    // Switches the level to the day's course, built afresh, and starts it as StartGame does.
    void StartDaily();
    // The menu is up and waiting for its start control.
    [[nodiscard]] bool Showing() const;
    void QuitGame();
    void ToggleMusic();
    void ToggleSFX();

private:
    platform::Routine StartCountDown();
};

}  // namespace skyswing
