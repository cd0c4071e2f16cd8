/*
 * Drives the wait between the menu and a run. Both start paths end in StartGame, which hides the
 * menu and launches the countdown; the run flags and the HUD switch on when that wait is over.
 */
#include "flow/menu_script.h"

#include "flow/game_manager.h"
#include "flow/top_runs_board.h"
#include "platform/scene/scene.h"
#include "player/player.h"
#include "world/environment_spawning.h"

namespace skyswing {

void MenuScript::StartGame() {
    if (anim) anim->SetTrigger("Hide");
    StartRoutine(StartCountDown());
}

void MenuScript::StartDaily() {
    // Ignored when the animator is not in its Menu state, so a late press cannot rebuild the
    // course under a run.
    if (!Showing() || !board) return;
    RestartCourse(scene(), board->dailySeed);
    if (player) player->ResetPlayer();  // the level so far was drawn from the other seed
    board->Refresh();
    StartGame();
}

bool MenuScript::Showing() const { return anim && anim->CurrentStateName() == "Menu"; }

platform::Routine MenuScript::StartCountDown() {
    co_await platform::WaitRealSeconds{3};
    if (manager) manager->gameStarted = true;
    if (player) player->playerAlive = true;
    if (manager) manager->ShowHUD();
}

void MenuScript::QuitGame() {
    scene().time().quitRequested = true;
}

void MenuScript::ToggleMusic() {
    if (musicMute) musicMute->SetActive(!musicMute->activeSelf());
}

void MenuScript::ToggleSFX() {
    if (SFXMute) SFXMute->SetActive(!SFXMute->activeSelf());
}

}  // namespace skyswing
