#pragma once
// Owns the state of a run: whether one is on, its points and shown score, the multiplier with
// its cooldown timer, the best score and the camera zoom that follows the character's speed.
// Also the HUD operations (show, hide, pause, resume, end of level, coin labels).
#include <string>

#include "flow/speed_state.h"
#include "platform/anim/animator.h"
#include "platform/render/camera.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/handle.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui_components.h"

namespace skyswing {

class Player;
class CurrencyManager;
class TopRunsBoard;

class GameManager : public platform::Component {
public:
    using speedState = skyswing::speedState;

    static GameManager* Instance;

    platform::Handle<platform::Camera> camera;
    float maximumCameraFoV = 160;
    float mediumCameraFoV = 145;
    float minimumCameraFoV = 120;
    float menuCameraFoV = 96;
    platform::Handle<platform::GameObject> playerObject;
    const platform::ObjectTemplate* scorePopup = nullptr;
    platform::Handle<Player> playerScript;
    bool gameStarted = false;
    platform::Handle<platform::Animator> anim;
    platform::Handle<platform::Text> multiplierText_White, multiplierText_Blue, multiplierText_Pink, multiplierText_Purple;
    platform::Handle<platform::Text> scoretext_White, scoretext_Blue, scoretext_Pink;
    int playerDistanceScore = 0;
    int bonusPoints = 0;
    int score = 0;
    float timerLength = 5;
    float timer = 0;
    float multiplier = 1;
    float HighScore = 0;
    platform::Handle<platform::Text> HUDHighScoreText;
    std::string x1Image, x2Image, x3Image, x4Image;
    platform::Handle<platform::Image> multiplierBacking;
    platform::Handle<platform::Text> coinValueWhite, CoinValueBlue, CoinValuePink;
    bool paused = false;
    platform::Handle<platform::Animator> cooldown;
    platform::Handle<platform::Image> multiplierCooldownWhite, multiplierCooldownBlue, multiplierCooldownPink;
    platform::Handle<CurrencyManager> currencyManager;
    platform::Handle<TopRunsBoard> topRuns;  // ranks every finished run
    platform::Handle<platform::GameObject> hudHighScore;
    platform::Handle<platform::Text> highscoreTextWhite, highscoreTextPink, highscoreTextGreen;
    float TimeRatio = 0;
    bool doSave = false;
    float coinCount = 0;
    // What the last end-of-run bookkeeping found: the run's score and whether it beat the best.
    int lastRunScore = 0;
    bool lastRunNewBest = false;

    void OnLoad() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void ChangeMultiplier();
    void ReduceMultiplier();
    void ResetMultiplier();
    void AddBonusPoints(int addedPoints);
    void AddDefinitivePoints(int addedPoints);

    void ShowHUD();
    void HideHUD();
    void Pause();
    void Unpause();
    void EndLevel();
    void UpdateCoinUI(float coinValue);
    // A run is on and its runner alive: the only time a pause means anything.
    [[nodiscard]] bool RunAlive() const;

private:
    void SetMultiplierLabels(const std::string& text);
    void ShowPopup(const std::string& value);
    void ZoomCamera();
    void FillCooldownRings();
};

// Decimal text of a float as the game shows numbers: whole values without a fraction.
std::string NumberText(float value);
// Parses stored number text; anything unreadable counts as 0.
float ParseStoredNumber(const std::string& text);

}  // namespace skyswing
