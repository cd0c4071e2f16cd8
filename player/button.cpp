#include "player/button.h"

#include "platform/core/log.h"
#include "platform/scene/time.h"
#include "player/player.h"
#include "player/rope.h"

namespace skyswing {

void Button::ButtonDown() {
    platform::Log::Info("button down");
    if (player) player->buttonDown = true;
    useTimer = true;
    startTime = static_cast<float>(time().time);
}

void Button::ButtonUp() {
    buttonLift = true;
    useTimer = false;
    if (player) {
        player->buttonDown = false;
        player->forceRender = true;
    }
    if (heldTime < timerLength) {
        platform::Log::Info("Tap");
        if (player) player->Tap();
    }
    if (player) {
        player->buttonHeld = false;
        player->StopSwinging();
    }
}

void Button::Reset() {
    platform::Log::Info("Reset Button");
    useTimer = true;
    ButtonDown();
    ButtonUp();
}

void Button::OnLoad() {
    useTimer = true;
    ButtonDown();
    ButtonUp();
}

void Button::FixedUpdate() {
    if (buttonLift) {
        if (!useTimer) return;
        heldTime = static_cast<float>(time().time) - startTime;
        if (heldTime < timerLength) return;
        if (player) player->buttonHeld = true;
        buttonLift = false;
    }
    if (player && player->buttonHeld) return;
    if (player) player->forceRender = false;
    if (rope) rope->StopRenderingReticle();
}

}  // namespace skyswing
