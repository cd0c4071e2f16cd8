/*
 * Keeps the score, multiplier, best and coin count of a run and shows them on the HUD. Scoring
 * calls change bonusPoints and the multiplier at any moment; LateUpdate then copies the points to
 * score, runs the cooldown down and redraws the labels, rings and zoom. ResetMultiplier closes a
 * run: it ranks and saves the result before clearing the counters. Start depends on OnLoad having
 * loaded the save file.
 */
#include "flow/game_manager.h"

#include <charconv>
#include <cmath>

#include "flow/game_settings.h"
#include "flow/score_popup.h"
#include "flow/stacked_labels.h"
#include "flow/top_runs_board.h"
#include "platform/core/log.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/sdl/ui_focus.h"
#include "player/player.h"
#include "save/simple_save.h"
#include "shop/currency_manager.h"

namespace skyswing {

using platform::Log;
using save::SimpleSave;

GameManager* GameManager::Instance = nullptr;

std::string NumberText(float value) {
    // The bound keeps the cast within long long; 12.0 gives "12", while 2.5 goes on to to_chars,
    // which writes the shortest text that reads back as the same float.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15f)
        return std::to_string(static_cast<long long>(value));
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

float ParseStoredNumber(const std::string& text) {
    float value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    auto [end, ec] = std::from_chars(first, last, value);
    // The whole text has to be a number: "12x" parses as 12 but stops short of the end, so it
    // gives 0, as do empty text and "inf".
    if (ec != std::errc() || end != last || !std::isfinite(value)) {
        Log::Warning("Stored number '" + text + "' is not readable; using 0");
        return 0;
    }
    return value;
}

void GameManager::OnLoad() {
    Instance = this;
    SimpleSave::Init(std::string(SimpleSave::DEFAULT_PLAYER_ID), SimpleSave::ConfiguredKeyText());
    SimpleSave::LoadFile("");
}

void GameManager::OnDestroy() {
    // If another manager has loaded since, Instance is already that one and must stay.
    if (Instance == this) Instance = nullptr;
}

void GameManager::Start() {
    scene().time().vSync = false;
    scene().time().targetFrameRate = 60;
    if (playerObject) playerScript = playerObject->GetComponent<Player>();
    if (gameStarted) ShowHUD();
    const std::string best = SimpleSave::Load("HighScore", "0");
    const std::string coins = SimpleSave::Load("CoinCount", "0");
    Log::Info("Loaded High Score is " + best);
    Log::Info("Loaded Coin Count is " + coins);
    HighScore = ParseStoredNumber(best);
    coinCount = ParseStoredNumber(coins);
    // Both counts start equal, so ResetMultiplier can tell by comparing them that coins were
    // gained.
    if (currencyManager) currencyManager->coinCount = coinCount;
    UpdateCoinUI(coinCount);
    // Shown as the game reads it: a damaged entry shows the 0 the game plays with.
    if (HUDHighScoreText) HUDHighScoreText->text = NumberText(HighScore);
}

void GameManager::LateUpdate() {
    score = bonusPoints;
    timer -= time().deltaTime;
    TimeRatio = timer / timerLength;
    // Each time the timer runs out, one step is lost and the timer refilled, so with a length of 5
    // a 3x multiplier takes 10 seconds to fall to 1x. At 1x the timer simply runs on below zero
    // until ChangeMultiplier refills it.
    if (timer <= 0 && multiplier > 1) {
        timer = timerLength;
        ReduceMultiplier();
        Log::Debug("setting score");
    } else if (timer > timerLength) {
        timer = timerLength;
    }
    const std::string scoreText = std::to_string(score);
    WriteStacked({scoretext_White.Get(), scoretext_Blue.Get(), scoretext_Pink.Get()}, scoreText);
    ZoomCamera();
    FillCooldownRings();
}

void GameManager::ZoomCamera() {
    if (!camera) return;
    float speed = 0;
    if (playerObject)
        if (auto* rb = playerObject->GetComponent<platform::Rigidbody2D>()) speed = rb->velocity().Length();
    float target = menuCameraFoV, rate = 0.2f;
    if (gameStarted) {
        switch (SpeedStateOf(speed)) {
            case speedState::High: target = maximumCameraFoV, rate = 1; break;
            case speedState::Med: target = mediumCameraFoV, rate = 0.5f; break;
            case speedState::Low: target = minimumCameraFoV, rate = 0.2f; break;
        }
    }
    // Each frame closes a share of the remaining gap, so the zoom eases in: at rate 1 and 60
    // frames a second, a sixtieth of it. Higher speed states have higher rates.
    camera->fieldOfView = platform::Lerp(camera->fieldOfView, target, rate * time().deltaTime);
}

void GameManager::FillCooldownRings() {
    // TimeRatio can be negative at 1x, so the rings are emptied there without using it.
    const float fill = multiplier > 1 ? TimeRatio * 0.296f : 0.0f;
    for (auto* ring : {multiplierCooldownWhite.Get(), multiplierCooldownPink.Get(), multiplierCooldownBlue.Get()})
        if (ring) ring->fillAmount = fill;
}

void GameManager::SetMultiplierLabels(const std::string& text) {
    WriteStacked({multiplierText_White.Get(), multiplierText_Blue.Get(), multiplierText_Pink.Get(),
                  multiplierText_Purple.Get()},
                 text);
}

void GameManager::ChangeMultiplier() {
    // Refilled before the cap is tested, so a kill at 5x still renews the cooldown.
    timer = timerLength;
    const int from = static_cast<int>(multiplier);
    if (from >= 5) return;
    multiplier = static_cast<float>(from + 1);
    SetMultiplierLabels(std::to_string(from + 1) + "x");
    // Indexed by the new multiplier, from 2 to 5; 4x and 5x share a picture. The two null entries
    // are not reached as long as the multiplier is at least 1.
    const std::string* backing[] = {nullptr, nullptr, &x2Image, &x3Image, &x4Image, &x4Image};
    if (multiplierBacking) multiplierBacking->sprite = *backing[from + 1];
    if (from == 1) Log::Debug("TEST");
}

void GameManager::ReduceMultiplier() {
    const int from = static_cast<int>(multiplier);
    // Keeps the multiplier from falling below 1. The timer is the caller's to refill, as
    // LateUpdate does.
    if (from <= 1) return;
    multiplier = static_cast<float>(from - 1);
    SetMultiplierLabels(std::to_string(from - 1) + "x");
    if (from - 1 == 1 && multiplierBacking) multiplierBacking->sprite = x1Image;
}

void GameManager::ResetMultiplier() {
    score = bonusPoints;  // points banked since the last frame belong to the run too
    lastRunScore = score;
    // Compared before HighScore is overwritten below; equalling the best does not count as beating
    // it.
    lastRunNewBest = HighScore < static_cast<float>(score);
    if (topRuns) topRuns->Enter(score);
    multiplier = 1;
    if (cooldown) cooldown->Play("multiplier", -1, 0);
    if (lastRunNewBest) {
        SimpleSave::Save("HighScore", std::to_string(score));
        doSave = true;
        HighScore = static_cast<float>(score);
        if (HUDHighScoreText) HUDHighScoreText->text = NumberText(HighScore);
    }
    // More coins than at the last count call for a file write even when the best was not beaten.
    if (currencyManager && currencyManager->coinCount > coinCount) {
        doSave = true;
        coinCount = currencyManager->coinCount;
    }
    // Cleared only after the ranking, the comparison and the save entry have used the score;
    // lastRunScore and lastRunNewBest keep the result.
    playerDistanceScore = 0;
    bonusPoints = 0;
    score = 0;
    SetMultiplierLabels("1x");
    if (multiplierBacking) multiplierBacking->sprite = x1Image;
    // One file write serves both the new best and the coins, and none happens when neither
    // changed.
    if (doSave) {
        SimpleSave::SaveFile("");
        doSave = false;
    }
}

void GameManager::ShowPopup(const std::string& value) {
    if (!scorePopup || !playerObject) return;
    auto& t = playerObject->transform();
    platform::GameObject& copy = scene().Instantiate(*scorePopup, t.position(), t.eulerAngles());
    if (auto* popup = copy.GetComponent<ScorePopup>()) {
        popup->value = value;
        // The text is refreshed after the value is set, so the copy shows these points and not the
        // template's.
        popup->UpdateText();
    }
}

void GameManager::AddBonusPoints(int addedPoints) {
    const int m = static_cast<int>(multiplier);
    // Scaled by the multiplier in force now: 10 points at 3x add 30, and the popup says 30.
    bonusPoints += addedPoints * m;
    ShowPopup(std::to_string(m * addedPoints));
}

void GameManager::AddDefinitivePoints(int addedPoints) {
    // These points ignore the multiplier: 10 add 10 even at 5x.
    bonusPoints += addedPoints;
    ShowPopup(std::to_string(addedPoints));
}

void GameManager::ShowHUD() {
    if (!anim) return;
    anim->SetTrigger("Show");
    // Clearing the opposite trigger keeps an earlier Hide that is still waiting from playing after
    // this Show; HideHUD does the reverse.
    anim->ResetTrigger("Hide");
}

void GameManager::HideHUD() {
    if (!anim) return;
    anim->ResetTrigger("Show");
    anim->SetTrigger("Hide");
}

bool GameManager::RunAlive() const { return gameStarted && playerScript && playerScript->playerAlive; }

void GameManager::Pause() {
    // Nothing to pause on the menu or the game-over screen; a pause there would freeze the restart.
    if (paused || !RunAlive()) return;
    paused = true;
    scene().time().timeScale = 0;
    if (hudHighScore) hudHighScore->SetActive(true);
    // The best as of the last end of a run, as the game reads it.
    WriteStacked({highscoreTextWhite.Get(), highscoreTextPink.Get(), highscoreTextGreen.Get()}, NumberText(HighScore));
}

void GameManager::Unpause() {
    paused = false;
    // A highlight left on the HUD's pause control would take every A press from the rope.
    platform::ClearFocus(scene());
    // Returns to the player's chosen speed and not to 1: a game speed of 85 gives 0.85.
    scene().time().timeScale = GameSettings::Current().timeScale();
    if (hudHighScore) hudHighScore->SetActive(false);
}

void GameManager::EndLevel() {
    // With this false RunAlive fails, so Pause does nothing until a run is on again, and the zoom
    // heads for the menu view. Unpause then makes sure time is not left stopped.
    gameStarted = false;
    Unpause();
}

void GameManager::UpdateCoinUI(float coinValue) {
    // Writes the labels only; coinCount is left as it is.
    WriteStacked({coinValueWhite.Get(), CoinValueBlue.Get(), CoinValuePink.Get()}, NumberText(coinValue));
}

}  // namespace skyswing
