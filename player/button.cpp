/*
 * Sorts presses into holds and taps. ButtonDown and ButtonUp decide whether an event counts, Press
 * and Release change the state, and FixedUpdate measures the press and promotes it to a hold once
 * timerLength is reached. A release made during a pause waits in pendingRelease_ for the next step
 * or the next accepted press.
 */
#include "player/button.h"

#include "flow/game_manager.h"
#include "flow/game_settings.h"
#include "platform/core/log.h"
#include "platform/scene/time.h"
#include "player/player.h"
#include "player/rope.h"

namespace skyswing {

bool Button::Paused() const { return player && player->manager && player->manager->paused; }

void Button::ButtonDown() {
    if (!player || !player->playerAlive || Paused()) return;
    // A new press can arrive before the step that settles the old release, so that one is finished
    // first, without a tap.
    if (pendingRelease_) Release(false);
    pendingRelease_ = false;
    pressed_ = true;
    Press();
}

void Button::ButtonUp() {
    if (!pressed_) return;  // its press was refused, or belonged to a run that is over
    if (player && player->playerAlive && Paused()) {
        // pressed_ stays set here, as the press has not been let go as far as the player knows.
        pendingRelease_ = true;
        return;
    }
    pressed_ = false;
    if (player && player->playerAlive) Release(true);
}

void Button::PointerDown() {
    if (GameSettings::Current().tapToHold && pressed_)
        ButtonUp();
    else
        ButtonDown();
}

void Button::PointerUp() {
    if (!GameSettings::Current().tapToHold) ButtonUp();
}

void Button::Press() {
    platform::Log::Debug("button down");
    if (player) player->buttonDown = true;
    useTimer = true;
    startTime = static_cast<float>(time().time);
}

void Button::Release(bool mayTap) {
    buttonLift = true;
    useTimer = false;
    if (player) {
        player->buttonDown = false;
        player->forceRender = true;
    }
    if (mayTap && heldTime < timerLength) {
        platform::Log::Debug("Tap");
        if (player) player->Tap();
    }
    if (player) {
        player->buttonHeld = false;
        player->StopSwinging();
    }
}

void Button::Reset() {
    platform::Log::Debug("Reset Button");
    OnLoad();
}

void Button::OnLoad() {
    pressed_ = pendingRelease_ = false;
    useTimer = true;
    // Going through a press and its release puts the player's flags back by the usual path and
    // leaves the timer stopped.
    Press();
    Release(true);
}

void Button::FixedUpdate() {
    // The first step after a pause lets go of a press released during it (no flip: the press
    // was cut short by the pause, not made short).
    if (pendingRelease_) {
        pendingRelease_ = pressed_ = false;
        Release(false);
    }
    if (buttonLift) {
        if (!useTimer) return;
        // With timerLength 0.2, a press at 3.0 seen at 3.1 is still undecided; at 3.25 it becomes
        // a hold.
        heldTime = static_cast<float>(time().time) - startTime;
        if (heldTime < timerLength) return;
        if (player) player->buttonHeld = true;
        buttonLift = false;
    }
    // Past this point the hold was ended on the player's side while buttonLift is still false, so
    // the reticle is put away.
    if (player && player->buttonHeld) return;
    if (player) player->forceRender = false;
    if (rope) rope->StopRenderingReticle();
}

}  // namespace skyswing
