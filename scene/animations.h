#pragma once
// The game's animation state machines, as data.
#include <memory>

#include "platform/anim/animator.h"

namespace skyswing::animations {

// The character: "Idle", "Run", "Swing", "Fall", "RunandSwing", "Flip", entered by their triggers.
std::shared_ptr<const platform::AnimatorController> Character();
// A panel that slides in on "Show" and out on "Hide": states "Hidden", "Showing", "Shown", "Hiding".
std::shared_ptr<const platform::AnimatorController> ShowHide();
// The menu: "Menu", then on "Hide" a 3-second "Countdown", then "Gone".
std::shared_ptr<const platform::AnimatorController> Menu();
// The multiplier cooldown display: "multiplier" plays a short pulse, then "Idle".
std::shared_ptr<const platform::AnimatorController> Cooldown();
// The game-over overlay: "Hidden", on "Hide" (the run's HUD hides behind it) "Enter", then "Shown".
std::shared_ptr<const platform::AnimatorController> GameOverOverlay();
// A coin: "Spin" while it lies and flies, "Collect" (0.7 s) on its trigger once it is banked.
std::shared_ptr<const platform::AnimatorController> Coin();

// A drone: hovers in "Drone_Idle"; "Spot" plays "Drone_Spot" (event "DroneSpot"), then
// "Drone_Turn" and the looping "Drone_Chase". "Explode" from any state plays "Drone_Explode"
// (events "DroneDestroyed" at its start and "Explosion_End" at its end), then "Drone_Wreck".
std::shared_ptr<const platform::AnimatorController> Drone();
// A drone's sight cone: "Watch", and "Alert" once "Spot" is set.
std::shared_ptr<const platform::AnimatorController> DroneCone();

}  // namespace skyswing::animations
