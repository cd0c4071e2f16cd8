#pragma once
// What the player has set up for themselves, kept in the preference store so that it holds
// across launches. Any component may read the current settings at any time; a change is stored
// at once and every later read sees it.
#include <string>

namespace skyswing {

struct GameSettings {
    int musicVolume = 100;    // percent, on top of the music mute
    int effectsVolume = 100;  // percent, on top of the effects mute
    bool fullscreen = false;
    bool ghost = true;          // a translucent runner follows your best run on a seed
    bool reducedMotion = false; // no zoom pulses, flashes or shakes; calmer parallax
    bool tapToHold = false;     // one press attaches and holds, the next releases
    bool highContrast = false;  // anchors and the reticle drawn in high-contrast colours
    int gameSpeed = 100;        // percent of normal speed: 70, 85 or 100

    static constexpr int kVolumeStep = 10;
    static constexpr int kGameSpeeds[] = {70, 85, 100};

    // The game's time scale while a run is on.
    [[nodiscard]] float timeScale() const { return static_cast<float>(gameSpeed) / 100.0f; }

    // The settings in force. Loaded from the preference store on first use; a stored value that
    // is out of range or unreadable is logged and reads as its default.
    [[nodiscard]] static const GameSettings& Current();
    // Makes `settings` current and stores it.
    static void Apply(const GameSettings& settings);
    // Forgets the settings in memory (tests, a changed data folder).
    static void Reload();

    bool operator==(const GameSettings&) const = default;
};

}  // namespace skyswing
