/*
 * Takes the game from a death to the next run. RemoveButton marks the player dead and hides the
 * controls, GameOverScreen then fills the overlay from the player's latest recorded death, and
 * ResetGame puts the controls back for a new run. The private shown_ flag links the last two: the
 * first call after a reset shows the screen, and later ones do nothing until ResetGame clears it.
 */
#include "flow/game_over.h"

#include "flow/death_feedback.h"
#include "flow/death_replay.h"
#include "flow/game_manager.h"
#include "flow/stacked_labels.h"
#include "flow/top_runs_board.h"
#include "player/button.h"
#include "player/player.h"
#include "world/environment_spawning.h"

namespace skyswing {

namespace {
void SetActive(platform::Component* c, bool active) {
    if (c) c->gameObject().SetActive(active);
}
void SetActive(platform::GameObject* o, bool active) {
    if (o) o->SetActive(active);
}
// The UI control and the Button component sit on one object; null comes back when the control's
// handle is empty, so callers test the result.
Button* HoldButton(const platform::Handle<platform::UIButton>& b) {
    return b ? b->gameObject().GetComponent<Button>() : nullptr;
}
}  // namespace

// A cause outside these three, the empty string included, leaves the label blank.
std::string CauseInWords(const std::string& cause) {
    if (cause == "wall") return "Hit a wall";
    if (cause == "ground") return "Fell";
    if (cause == "stuck") return "Stuck";
    return "";
}

void GameOver::RemoveButton() {
    if (auto* hold = HoldButton(button)) hold->buttonLift = true;
    if (player) {
        player->playerAlive = false;
        player->StopSwinging();
        if (replay) replay->MarkDeath(player->transform().position());
    }
    SetActive(button.Get(), false);
    SetActive(score.Get(), false);
}

void GameOver::GameOverScreen() {
    if (shown_) return;
    shown_ = true;
    GameManager* manager = player ? player->manager.Get() : nullptr;
    SetActive(Overlay.Get(), true);
    SetActive(restartButton.Get(), true);
    SetActive(quitButton.Get(), true);
    SetActive(highscoreText.Get(), true);
    // The end-of-run bookkeeping has already taken this run's score into the best.
    WriteStacked({highScoreTextWhite.Get(), highScoreTextGreen.Get(), highScoreTextPink.Get()},
                 NumberText(manager ? manager->HighScore : 0));
    // Stays default-built when the player is missing or has no recorded death, so the labels below
    // are still written rather than left from an earlier run.
    Player::Death last;
    if (player && !player->counters().deaths.empty()) last = player->counters().deaths.back();
    if (causeText) causeText->text = CauseInWords(last.cause);
    if (runScoreText) runScoreText->text = std::to_string(last.score);
    SetActive(newBestMark.Get(), last.newBest);
    if (animator) {
        animator->SetTrigger("Hide");
        animator->ResetTrigger("Show");
    }
}

void GameOver::ResetGame() {
    shown_ = false;
    if (feedback) feedback->Stop();
    if (replay) replay->Forget();
    // A restart always runs at full speed, whatever paused or slowed the run before.
    if (player && player->manager) player->manager->Unpause();
    // Every attempt at the day's course is that course again, laid out as at its first.
    if (board && board->OnDailyCourse()) RestartCourse(scene(), board->dailySeed);
    if (player) {
        player->buttonHeld = false;
        player->ResetPlayer();
    }
    SetActive(button.Get(), true);
    if (auto* hold = HoldButton(button)) {
        hold->buttonLift = true;
        hold->useTimer = false;
    }
    SetActive(Overlay.Get(), false);
    SetActive(score.Get(), true);
    SetActive(restartButton.Get(), false);
    SetActive(highscoreText.Get(), false);
}

void GameOver::RestartFromPause() {
    // Settling has to come first: ResetGame resets the player, and the run must be closed while
    // its state is still there.
    if (player) player->SettleRun();
    ResetGame();
}

}  // namespace skyswing
