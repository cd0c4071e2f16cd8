/*
 * Builds the replay's screen on the HUD canvas and the button that starts it on the game-over
 * overlay, and ties both to one DeathReplay component on the game-over object. The component is
 * filled from what GameOver and the HUD already hold, so both must be built and wired first.
 * Control then runs from the REPLAY button to Play, and from the screen-wide skip area to Skip.
 */
#include "scene/death_replay_builder.h"

#include "flow/death_feedback.h"
#include "flow/death_replay.h"
#include "flow/game_manager.h"
#include "flow/game_over.h"
#include "platform/scene/game_object.h"
#include "platform/ui/input_hint.h"
#include "player/player.h"
#include "scene/hud_builder.h"
#include "scene/ui_kit.h"

namespace skyswing {

using platform::GameObject;
using platform::Scene;

namespace {

constexpr platform::Color kBar{0.01f, 0.0f, 0.04f, 0.88f};
// The bottom band is slim and see-through: a fall ends at the street, at the view's bottom edge.
constexpr platform::Color kThinBar{0.01f, 0.0f, 0.04f, 0.6f};
constexpr float kTopHeight = 64, kBottomHeight = 34;
constexpr float kProgressWidth = 560;

// A band the screen's width along its top or bottom edge.
GameObject& Band(Scene& s, GameObject& parent, const std::string& name, bool top) {
    // The panel starts anchored at the middle of its edge with width 0; spreading the anchors from
    // 0 to 1 below is what stretches it across the parent.
    auto& band = ui::Panel(s, &parent, name, {{0.5f, top ? 0.0f : 1.0f}, {}, {0, top ? kTopHeight : kBottomHeight}});
    auto* rt = band.GetComponent<platform::RectTransform>();
    rt->anchorMin.x = 0, rt->anchorMax.x = 1;
    ui::AddImage(band, "", top ? kBar : kThinBar, 86);
    return band;
}

void BuildReplayScreen(Scene& s, GameObject& canvas, DeathReplay& replay) {
    auto& screen = ui::FullScreen(s, &canvas, "DeathReplayScreen");
    replay.overlay = &screen;
    // The whole screen is the one button: a press, Space or A skips back to the game-over screen.
    auto& skipArea = ui::FullScreen(s, &screen, "ReplaySkipButton");
    // Fully transparent, yet a raycast target, so it takes presses without tinting the picture.
    // Order 84 keeps it under the bands at 86 and their labels at 88.
    ui::AddImage(skipArea, "", {0, 0, 0, 0}, 84).raycastTarget = true;
    auto& skip = skipArea.AddComponent<platform::UIButton>();
    // Both handlers end in Skip, so Skip must bear being called again for the same press. They
    // hold `replay` by reference, so the component has to outlive this button.
    skip.onPointerDown = [&replay] { replay.Skip(); };
    skip.onClick = [&replay] { replay.Skip(); };

    auto& top = Band(s, screen, "ReplayTopBand", true);
    ui::AddImage(ui::Panel(s, &top, "ReplayDot", {{0, 0.5f}, {36, 0}, {16, 16}}), "fx/particle", ui::kPink, 88);
    auto& tag = ui::Label(s, &top, "ReplayTag", {{0, 0.5f}, {62, 0}, {300, 50}}, 34, ui::kWhite, "REPLAY", 88);
    tag.align = platform::TextAlign::Left;
    replay.causeText = &ui::Label(s, &top, "ReplayCause", {{0.5f, 0.5f}, {}, {600, 50}}, 34, ui::kPink, "", 88);
    auto& speed = ui::Label(s, &top, "ReplaySpeed", {{1, 0.5f}, {-36, 0}, {300, 50}}, 28, ui::kBlue, "\u00BD\u00D7 SPEED", 88);
    speed.align = platform::TextAlign::Right;

    auto& bottom = Band(s, screen, "ReplayBottomBand", false);
    auto& track = ui::Panel(s, &bottom, "ReplayProgressTrack", {{0.5f, 0.5f}, {}, {kProgressWidth, 6}});
    ui::AddImage(track, "", {1, 1, 1, 0.22f}, 87);
    // The fill starts 0 wide at the track's left edge. DeathReplay gets its rect together with the
    // full width, 560, which is the track's own, so a full bar ends exactly at the track's end.
    auto& fill = ui::Panel(s, &track, "ReplayProgress", {{0, 0.5f}, {}, {0, 6}});
    ui::AddImage(fill, "", ui::kPink, 88);
    replay.progress = fill.GetComponent<platform::RectTransform>();
    replay.progressWidth = kProgressWidth;

    auto& hint = ui::Label(s, &bottom, "ReplaySkipHint", {{1, 0.5f}, {-36, 0}, {300, 30}}, 22, ui::kGreen, "SPACE: SKIP", 88);
    hint.align = platform::TextAlign::Right;
    auto& hints = hint.gameObject().AddComponent<platform::InputHint>();
    hints.text = &hint;
    hints.keyboard = "SPACE: SKIP";
    hints.gamepad = "A: SKIP";
    hints.mouse = "CLICK: SKIP";
    hints.touch = "TAP: SKIP";
}

}  // namespace

// Reads `gameOver.player`, `feedback`, `Overlay` and `restartButton` on the spot, so values set on
// GameOver after this call don't reach the replay. Without feedback the impact mark is simply left
// unset.
void BuildDeathReplay(Scene& s, const HudParts& hud) {
    GameOver& gameOver = *hud.gameOver;
    auto& replay = hud.gameOver->gameObject().AddComponent<DeathReplay>();
    gameOver.replay = &replay;
    replay.player = gameOver.player;
    if (gameOver.feedback) replay.impactMark = gameOver.feedback->impactMark;
    BuildReplayScreen(s, *hud.canvas, replay);
    // The game-over screen, the pause panel and the HUD (today's figures) step aside for the replay.
    replay.screenParts = {gameOver.Overlay, gameOver.highscoreText, &gameOver.restartButton->gameObject(),
                          hud.manager->hudHighScore};
    // Objects are matched by name among those that exist now; a "HUD" object created later would
    // stay on screen during the replay.
    for (const auto& o : s.objects())
        if (o->name() == "HUD") replay.screenParts.emplace_back(o.get());

    auto& open = ui::Control(s, gameOver.Overlay.Get(), "ReplayButton", {{0.5f, 0.88f}, {-150, 0}, {260, 76}},
                             "ui/button", "REPLAY", [&replay] { replay.Play(); });
    ui::Hint(s, open, "R", "");
}

}  // namespace skyswing
