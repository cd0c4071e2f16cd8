/*
 * Keeps one in-memory copy of the settings in front of the preference store. Current fills it on
 * first use, Apply writes the differences to the store and then reads everything back through the
 * same checks, and Reload empties it so the next Current loads again.
 */
#include "flow/game_settings.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "platform/core/log.h"
#include "platform/core/preferences.h"

namespace skyswing {
namespace {

// Current returns a reference into this, so a reference must not be kept across Reload, which
// destroys the value.
std::optional<GameSettings> current;

std::optional<int> ParseInt(const std::string& text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "85%" stops at the percent sign and is refused, as are
    // empty text and a value too large for int.
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Reads one stored number; absent, unreadable or refused by `valid` gives `fallback`.
template <typename Valid>
int ReadInt(const char* key, int fallback, Valid valid) {
    // An absent key is normal before the first save, so it falls back without a log entry.
    if (!platform::Preferences::HasKey(key)) return fallback;
    const std::string text = platform::Preferences::GetString(key);
    const auto value = ParseInt(text);
    if (value && valid(*value)) return *value;
    platform::Log::Error(std::string("The setting ") + key + " holds \"" + text + "\", which it cannot be; using " +
                         std::to_string(fallback) + ".");
    return fallback;
}

bool ReadFlag(const char* key, bool fallback) {
    return ReadInt(key, fallback ? 1 : 0, [](int v) { return v == 0 || v == 1; }) == 1;
}

bool IsVolume(int v) { return v >= 0 && v <= 100; }
bool IsGameSpeed(int v) { return std::ranges::find(GameSettings::kGameSpeeds, v) != std::end(GameSettings::kGameSpeeds); }

GameSettings Load() {
    const GameSettings d;
    GameSettings s;
    s.musicVolume = ReadInt("musicVolume", d.musicVolume, IsVolume);
    s.effectsVolume = ReadInt("effectsVolume", d.effectsVolume, IsVolume);
    s.fullscreen = ReadFlag("fullscreen", d.fullscreen);
    s.ghost = ReadFlag("ghost", d.ghost);
    s.reducedMotion = ReadFlag("reducedMotion", d.reducedMotion);
    s.tapToHold = ReadFlag("tapToHold", d.tapToHold);
    s.highContrast = ReadFlag("highContrast", d.highContrast);
    s.gameSpeed = ReadInt("gameSpeed", d.gameSpeed, IsGameSpeed);
    return s;
}

void StoreIfChanged(const char* key, int value, int before) {
    // A missing key is written even when the value equals the default, so later loads find it
    // stored.
    if (value != before || !platform::Preferences::HasKey(key))
        platform::Preferences::SetString(key, std::to_string(value));
}

}  // namespace

const GameSettings& GameSettings::Current() {
    if (!current) current = Load();
    return *current;
}

void GameSettings::Apply(const GameSettings& s) {
    const GameSettings before = Current();
    StoreIfChanged("musicVolume", std::clamp(s.musicVolume, 0, 100), before.musicVolume);
    StoreIfChanged("effectsVolume", std::clamp(s.effectsVolume, 0, 100), before.effectsVolume);
    StoreIfChanged("fullscreen", s.fullscreen, before.fullscreen);
    StoreIfChanged("ghost", s.ghost, before.ghost);
    StoreIfChanged("reducedMotion", s.reducedMotion, before.reducedMotion);
    StoreIfChanged("tapToHold", s.tapToHold, before.tapToHold);
    StoreIfChanged("highContrast", s.highContrast, before.highContrast);
    // A speed outside the list, such as 90, keeps the earlier speed, while a volume of 130 is
    // stored as 100.
    StoreIfChanged("gameSpeed", IsGameSpeed(s.gameSpeed) ? s.gameSpeed : before.gameSpeed, before.gameSpeed);
    current = Load();
}

void GameSettings::Reload() { current.reset(); }

}  // namespace skyswing
