/*
 * Builds the game's animator controllers, each one layer of states and transitions held as plain
 * data. A state gives its length in seconds, whether it loops, and events placed at fractions of
 * that length. A transition leaves a named state, or any state for "*", either on a trigger (last
 * value -1) or, with no trigger, when the state has played to its end (last value 1). Other code
 * binds to the event names and sets the triggers by name, so a rename here must be matched there.
 */
#include "scene/animations.h"

namespace skyswing::animations {

using platform::AnimatorController;
using platform::AnimatorLayer;
using platform::AnimatorState;
using platform::AnimatorTransition;

std::shared_ptr<const AnimatorController> Character() {
    auto c = std::make_shared<AnimatorController>();
    c->triggers = {"Run", "Swing", "Fall", "Idle", "RunandSwing", "Flip"};
    AnimatorLayer layer{"Base", {}, {}};
    // The two "RunAudio" events fall at 0.1125 s and 0.3375 s of the 0.45 s loop, so they stay
    // 0.225 s apart across the wrap too.
    layer.states = {{"Idle", 1.2f, true, {}},  {"Run", 0.45f, true, {{0.25f, "RunAudio"}, {0.75f, "RunAudio"}}},
                    {"Swing", 0.8f, true, {}}, {"Fall", 0.6f, true, {}},
                    {"RunandSwing", 0.45f, true, {}}, {"Flip", 0.45f, false, {}}};
    // One string serves as both target state and trigger, so a state added here needs a trigger of
    // the same name in `triggers`.
    for (const char* s : {"Idle", "Run", "Swing", "Fall", "RunandSwing", "Flip"})
        layer.transitions.push_back({"*", s, s, -1});
    // A flip ends by itself: after 0.45 s it becomes "Fall" unless a trigger has moved it on.
    layer.transitions.push_back({"Flip", "Fall", "", 1});
    c->layers.push_back(layer);
    return c;
}

std::shared_ptr<const AnimatorController> ShowHide() {
    auto c = std::make_shared<AnimatorController>();
    c->triggers = {"Show", "Hide"};
    AnimatorLayer layer{"Base", {}, {}};
    layer.states = {{"Hidden", 1, true, {}}, {"Showing", 0.35f, false, {}}, {"Shown", 1, true, {}}, {"Hiding", 0.35f, false, {}}};
    // Both triggers act from any state, so a panel told to hide while still sliding in goes to
    // "Hiding" without reaching "Shown".
    layer.transitions = {{"*", "Showing", "Show", -1}, {"Showing", "Shown", "", 1},
                         {"*", "Hiding", "Hide", -1}, {"Hiding", "Hidden", "", 1}};
    c->layers.push_back(layer);
    return c;
}

std::shared_ptr<const AnimatorController> Menu() {
    auto c = std::make_shared<AnimatorController>();
    c->triggers = {"Hide"};
    AnimatorLayer layer{"Base", {}, {}};
    // The countdown's events at 0, 1/3 and 2/3 of 3 seconds fire at 0, 1 and 2 s, one for each
    // second.
    layer.states = {{"Menu", 1, true, {}},
                    {"Countdown", 3, false, {{0, "Countdown"}, {1.0f / 3, "Countdown"}, {2.0f / 3, "Countdown"}}},
                    {"Gone", 1, true, {}}};
    // Only "Menu" answers "Hide", so a repeat during the countdown does not restart it.
    layer.transitions = {{"Menu", "Countdown", "Hide", -1}, {"Countdown", "Gone", "", 1}};
    c->layers.push_back(layer);
    return c;
}

std::shared_ptr<const AnimatorController> Cooldown() {
    auto c = std::make_shared<AnimatorController>();
    AnimatorLayer layer{"Base", {}, {}};
    layer.states = {{"Idle", 1, true, {}}, {"multiplier", 0.3f, false, {}}};
    // No transition leads into "multiplier", so code has to play that state directly; the
    // controller only brings it back to "Idle" after 0.3 s.
    layer.transitions = {{"multiplier", "Idle", "", 1}};
    c->layers.push_back(layer);
    return c;
}

std::shared_ptr<const AnimatorController> GameOverOverlay() {
    auto c = std::make_shared<AnimatorController>();
    c->triggers = {"Show", "Hide"};
    AnimatorLayer layer{"Base", {}, {}};
    layer.states = {{"Hidden", 1, true, {}}, {"Enter", 0.4f, false, {}}, {"Shown", 1, true, {}}};
    // "Show" cuts straight to "Hidden" with no leaving animation.
    layer.transitions = {{"*", "Enter", "Hide", -1}, {"Enter", "Shown", "", 1}, {"*", "Hidden", "Show", -1}};
    c->layers.push_back(layer);
    return c;
}

std::shared_ptr<const AnimatorController> Coin() {
    auto c = std::make_shared<AnimatorController>();
    c->triggers = {"Collect"};
    AnimatorLayer layer{"Base", {}, {}};
    layer.states = {{"Spin", 1, true, {}}, {"Collect", 0.7f, false, {{0, "CoinCollect"}}}};
    // "Collect" has no way out, so a collected coin does not return to "Spin" through this
    // controller.
    layer.transitions = {{"Spin", "Collect", "Collect", -1}};
    c->layers.push_back(layer);
    return c;
}

std::shared_ptr<const AnimatorController> Drone() {
    auto c = std::make_shared<AnimatorController>();
    c->triggers = {"Spot", "Explode"};
    AnimatorLayer layer{"Base", {}, {}};
    layer.states = {{"Drone_Idle", 1.2f, true, {}},
                    {"Drone_Spot", 0.45f, false, {{0, "DroneSpot"}, {1.0f / 3, "DroneSpot"}, {2.0f / 3, "DroneSpot"}}},
                    {"Drone_Turn", 0.2f, false, {}},
                    {"Drone_Chase", 0.5f, true, {}},
                    {"Drone_Explode", 0.25f, false, {{0, "DroneDestroyed"}, {1, "Explosion_End"}}},
                    {"Drone_Wreck", 1, true, {}}};
    // Left alone after "Spot", a drone starts its chase 0.45 + 0.2 = 0.65 s later. "Explode" can
    // break into that chain at any point.
    layer.transitions = {{"Drone_Idle", "Drone_Spot", "Spot", -1},
                         {"Drone_Spot", "Drone_Turn", "", 1},
                         {"Drone_Turn", "Drone_Chase", "", 1},
                         {"*", "Drone_Explode", "Explode", -1},
                         {"Drone_Explode", "Drone_Wreck", "", 1}};
    c->layers.push_back(layer);
    return c;
}

std::shared_ptr<const AnimatorController> DroneCone() {
    auto c = std::make_shared<AnimatorController>();
    c->triggers = {"Spot"};
    AnimatorLayer layer{"Base", {}, {}};
    layer.states = {{"Watch", 1, true, {}}, {"Alert", 0.3f, true, {}}};
    // There is no way back from "Alert", which loops from then on.
    layer.transitions = {{"Watch", "Alert", "Spot", -1}};
    c->layers.push_back(layer);
    return c;
}

}  // namespace skyswing::animations
