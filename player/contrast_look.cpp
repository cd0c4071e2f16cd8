/*
 * Remembers the rope's two plain sprite names at start, then compares the setting each frame and
 * rebuilds both names only when it flips.
 */
#include "player/contrast_look.h"

#include "flow/game_settings.h"
#include "platform/render/shape_renderer.h"

namespace skyswing {

void HighContrastLook::Start() {
    if (rope) {
        regular_ = rope->regularSprite;
        swinging_ = rope->swingingSprite;
    }
    Apply(GameSettings::Current().highContrast);
}

void HighContrastLook::Update() {
    if (GameSettings::Current().highContrast != applied_) Apply(!applied_);
}

void HighContrastLook::Apply(bool on) {
    applied_ = on;
    platform::ShapeStyles::SetTheme(on ? kHighContrastTheme : "");
    if (!rope) return;
    const std::string suffix = on ? spriteSuffix : "";
    rope->regularSprite = regular_ + suffix;
    rope->swingingSprite = swinging_ + suffix;
    // The rope picks its sprite only on attaching and cutting, so the one showing must be swapped
    // here.
    if (rope->sprite) rope->sprite->sprite = rope->swinging ? rope->swingingSprite : rope->regularSprite;
}

}  // namespace skyswing
