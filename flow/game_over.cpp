#include "flow/game_over.h"

#include "flow/stacked_labels.h"
#include "player/button.h"
#include "player/player.h"
#include "save/simple_save.h"

namespace skyswing {

namespace {
void SetActive(platform::Component* c, bool active) {
    if (c) c->gameObject().SetActive(active);
}
void SetActive(platform::GameObject* o, bool active) {
    if (o) o->SetActive(active);
}
Button* HoldButton(const platform::Handle<platform::UIButton>& b) {
    return b ? b->gameObject().GetComponent<Button>() : nullptr;
}
}  // namespace

void GameOver::RemoveButton() {
    if (auto* hold = HoldButton(button)) hold->buttonLift = true;
    if (player) {
        player->playerAlive = false;
        player->StopSwinging();
    }
    SetActive(button.Get(), false);
    SetActive(score.Get(), false);
}

void GameOver::GameOverScreen() {
    SetActive(Overlay.Get(), true);
    SetActive(restartButton.Get(), true);
    SetActive(quitButton.Get(), true);
    SetActive(highscoreText.Get(), true);
    WriteStacked({highScoreTextWhite.Get(), highScoreTextGreen.Get(), highScoreTextPink.Get()},
                 save::SimpleSave::Load("HighScore", "0"));
    if (animator) {
        animator->SetTrigger("Hide");
        animator->ResetTrigger("Show");
    }
}

void GameOver::ResetGame() {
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

}  // namespace skyswing
