#pragma once
// The instant replay of a death: from the game-over screen, the last seconds before the death
// again at half speed, the cause marked where it happened, and back to the screen. What it
// shows is drawn from the world's history (kept only while frames are drawn); when it starts,
// how long it plays and when it ends follow the controls and the clock alone, so a session
// plays back the same whether or not anyone watched.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/sdl/world_history.h"
#include "platform/ui/ui_components.h"

namespace skyswing {

class Player;

class DeathReplay : public platform::Component {
public:
    double seconds = 4;      // game time shown, ending at the death
    double speed = 0.5;      // game seconds shown per real second
    double holdSeconds = 0.6;  // real seconds the moment of the death stays before the screen returns
    double markLead = 0.8;   // game seconds before the death that the mark closes in on the spot

    platform::Handle<Player> player;
    platform::Handle<platform::SpriteRenderer> impactMark;  // the live burst at the death, left out: the replay marks it itself
    platform::Handle<platform::GameObject> overlay;  // the replay's own screen: bars, tag, progress, skip control
    platform::Handle<platform::RectTransform> progress;  // the bar's fill
    float progressWidth = 600;                           // the fill's width when the replay is over
    platform::Handle<platform::Text> causeText;
    // The game-over screen's parts, out of sight while the replay plays and back as they were.
    std::vector<platform::Handle<platform::GameObject>> screenParts;

    DeathReplay();
    ~DeathReplay() override;

    // Where the run ended; a replay can be shown from now until the next run starts.
    void MarkDeath(platform::Vec3 at);
    // The next run begins: the history starts again.
    void Forget();
    void Play();
    // Back to the game-over screen at once.
    void Skip();
    [[nodiscard]] bool playing() const { return playing_; }
    [[nodiscard]] bool available() const { return deathMarked_; }
    // Real seconds the whole replay lasts, the moment held at its end included.
    [[nodiscard]] double Duration() const { return seconds / speed + holdSeconds; }
    // The game time the replay shows now (the death's is `deathTime()`).
    [[nodiscard]] double ShownTime() const;
    [[nodiscard]] double deathTime() const;

    // Before each drawn frame: keeps the world's history and, while the replay plays, sets up and
    // returns the scene whose world to draw instead of the live one.
    const platform::Scene* BeforeDraw(float alpha);
    [[nodiscard]] platform::WorldHistory& history() { return *history_; }

    void OnLoad() override;
    void Update() override;

private:
    void ShowScreen(bool replay);
    void UpdateLook();

    std::unique_ptr<platform::WorldHistory> history_;
    platform::SpriteRenderer* mark_ = nullptr;  // in the history's view
    std::vector<bool> partsWereActive_;
    bool deathMarked_ = false, playing_ = false, sealed_ = false;
    platform::Vec3 deathAt_{};
    double deathGameTime_ = 0;
    double elapsed_ = 0;  // real seconds since the replay began
};

}  // namespace skyswing
