/*
 * Drives a settings panel from one static table whose rows pair a function that changes settings
 * with one that renders the value. A step copies the current settings, lets the row change the
 * copy, applies it, passes the result to the platform and rewrites the value texts. Update carries
 * fullscreen the other way, from the platform into the settings. A row's position in the table is
 * also its index in Step and in valueTexts, so the three must keep one order.
 */
#include "flow/settings_menu.h"

#include <algorithm>
#include <iterator>

#include "platform/scene/scene.h"
#include "stats/local_analytics.h"

namespace skyswing {
namespace {

std::string OnOff(bool on) { return on ? "ON" : "OFF"; }

int StepVolume(int volume, int direction) {
    return std::clamp(volume + direction * GameSettings::kVolumeStep, 0, 100);
}

// Moves by position in the speed list, not by amount. A speed that is not in the list is found at
// the end position, so a step in either direction lands on the last entry.
int StepSpeed(int speed, int direction) {
    const auto& speeds = GameSettings::kGameSpeeds;
    auto at = std::ranges::find(speeds, speed);
    // Signed arithmetic matters here: stepping down from index 0 gives -1, which clamps to 0
    // instead of wrapping to a huge index.
    const auto i = std::clamp<std::ptrdiff_t>((at - std::begin(speeds)) + direction, 0, std::ssize(speeds) - 1);
    return speeds[i];
}

// The direction is ignored, so both of a row's buttons flip the flag.
SettingsMenu::Row Toggle(std::string name, std::string caption, bool GameSettings::*flag) {
    return {std::move(name), std::move(caption), [flag](GameSettings& s, int) { s.*flag = !(s.*flag); },
            [flag](const GameSettings& s) { return OnOff(s.*flag); }};
}

}  // namespace

const std::vector<SettingsMenu::Row>& SettingsMenu::Rows() {
    static const std::vector<Row> rows{
        {"Music", "MUSIC", [](GameSettings& s, int d) { s.musicVolume = StepVolume(s.musicVolume, d); },
         [](const GameSettings& s) { return std::to_string(s.musicVolume); }},
        {"Effects", "EFFECTS", [](GameSettings& s, int d) { s.effectsVolume = StepVolume(s.effectsVolume, d); },
         [](const GameSettings& s) { return std::to_string(s.effectsVolume); }},
        Toggle("Fullscreen", "FULLSCREEN", &GameSettings::fullscreen),
        Toggle("Ghost", "GHOST OF YOUR BEST", &GameSettings::ghost),
        Toggle("ReducedMotion", "REDUCED MOTION", &GameSettings::reducedMotion),
        Toggle("TapToHold", "TAP TO HOLD", &GameSettings::tapToHold),
        Toggle("HighContrast", "HIGH CONTRAST", &GameSettings::highContrast),
        {"GameSpeed", "GAME SPEED", [](GameSettings& s, int d) { s.gameSpeed = StepSpeed(s.gameSpeed, d); },
         [](const GameSettings& s) { return std::to_string(s.gameSpeed) + "%"; }},
        // Kept by the statistics themselves, so their file and this switch never disagree.
        {"Statistics", "PLAY STATISTICS", [](GameSettings&, int) { SetAnalyticsEnabled(!AnalyticsEnabled()); },
         [](const GameSettings&) { return OnOff(AnalyticsEnabled()); }},
    };
    return rows;
}

void SettingsMenu::Start() {
    // Comes before any comparison in Update, which would otherwise take the platform's initial
    // fullscreen state for a change and store it over the setting.
    ApplyToPlatform(GameSettings::Current());
    Refresh();
}

void SettingsMenu::Update() {
    // The window's own fullscreen key changes the platform's state; keep the setting with it.
    const GameSettings& s = GameSettings::Current();
    if (scene().time().fullscreen != s.fullscreen) {
        GameSettings changed = s;
        changed.fullscreen = scene().time().fullscreen;
        GameSettings::Apply(changed);
        Refresh();
    }
}

void SettingsMenu::Open() {
    if (!panel) return;
    Refresh();
    panel->SetActive(true);
}

void SettingsMenu::Close() {
    if (panel) panel->SetActive(false);
}

void SettingsMenu::Step(std::size_t row, int direction) {
    const auto& rows = Rows();
    if (row >= rows.size()) return;
    GameSettings s = GameSettings::Current();
    // Works on a copy, which takes effect through Apply. The statistics row leaves the copy as it
    // is and flips its own switch instead.
    rows[row].step(s, direction);
    GameSettings::Apply(s);
    ApplyToPlatform(GameSettings::Current());
    Refresh();
}

void SettingsMenu::ApplyToPlatform(const GameSettings& s) {
    platform::Time& t = scene().time();
    t.fullscreen = s.fullscreen;
    // A stopped clock is a pause; the new speed takes over when it ends.
    if (t.timeScale > 0) t.timeScale = s.timeScale();
}

void SettingsMenu::Refresh() {
    const GameSettings& s = GameSettings::Current();
    const auto& rows = Rows();
    // Stops at the shorter of the two lists, so a panel with fewer texts than rows still refreshes
    // those it has.
    for (std::size_t i = 0; i < rows.size() && i < valueTexts.size(); ++i)
        if (valueTexts[i]) valueTexts[i]->text = rows[i].show(s);
}

}  // namespace skyswing
