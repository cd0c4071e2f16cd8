/*
 * Runs each layer's clock through its current state, fires the events the clock passes and then
 * takes the first transition that is open. Compile turns the controller's transition names into
 * flat index tables, which Advance reads through EnsureLayers' check that they still match the
 * controller. Settle copies what a frame needs from those tables into the layer, so it has to run
 * whenever a layer's state or the tables change. Set triggers are shared by the layers, held both
 * as names and as flags by index, and the two have to change together.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/time.h"

namespace platform {

// CurrentStateName returns this by reference, so it has to outlive the call.
const std::string Animator::kNoState;

void Animator::OnLoad() {
    EnsureLayers();
    if (controller) triggers_.reserve(controller->triggers.size());
}

void Animator::Prepare() {
    // Compile comes first because Settle reads quiet_ and firstState_. A new controller with the
    // same number of layers keeps each layer's state index and time.
    if (controller != compiledFor_) Compile();
    if (layers_.size() != controller->layers.size()) layers_.assign(controller->layers.size(), LayerState{});
    for (std::size_t li = 0; li < layers_.size(); ++li) Settle(li);
}

void Animator::Settle(std::size_t li) {
    auto& ls = layers_[li];
    const auto& states = controller->layers[li].states;
    const auto s = static_cast<std::size_t>(ls.state);
    // A layer without states (or a state its controller lost) takes the full path, as before.
    ls.quiet = false;
    if (s < states.size()) {
        ls.length = states[s].length;
        ls.loop = states[s].loop;
        ls.quiet = quiet_[firstState_[li] + s] != 0;
    }
    // Covers all layers, since one layer that is not quiet rules out Advance's shortcut.
    allQuiet_ = std::all_of(layers_.begin(), layers_.end(), [](const LayerState& l) { return l.quiet; });
}

void Animator::Compile() {
    compiledFor_ = controller;
    exits_.clear();
    exitsFrom_.clear();
    quiet_.clear();
    firstState_.clear();
    triggerNames_.clear();
    for (const auto& layer : controller->layers) {
        // With layers of 2 and 3 states, firstState_ becomes {0, 2}, and state 1 of the second
        // layer has its entry at 2 + 1 = 3.
        firstState_.push_back(exitsFrom_.size());
        for (const auto& state : layer.states) {
            exitsFrom_.push_back(exits_.size());
            bool quiet = state.events.empty();
            for (std::size_t t = 0; t < layer.transitions.size(); ++t) {
                const auto& tr = layer.transitions[t];
                if (tr.from != "*" && tr.from != state.name) continue;
                auto target = std::find_if(layer.states.begin(), layer.states.end(),
                                           [&](const AnimatorState& st) { return st.name == tr.to; });
                const bool toItself = tr.from == "*" && tr.to == state.name;
                int trigger = -1;
                if (!tr.trigger.empty()) {
                    trigger = TriggerId(tr.trigger);
                    if (trigger < 0) {
                        trigger = static_cast<int>(triggerNames_.size());
                        triggerNames_.push_back(tr.trigger);
                    }
                }
                exits_.push_back({target == layer.states.end() ? -1 : static_cast<int>(target - layer.states.begin()),
                                  toItself, trigger, tr.exitTime});
                // A way into the state itself only ever uses up its trigger, and with none set there is none to use.
                quiet = quiet && (toItself || !tr.trigger.empty());
            }
            quiet_.push_back(quiet);
        }
    }
    // The closing entry lets the last state's exits end at exitsFrom_[at + 1] like those of the
    // others.
    exitsFrom_.push_back(exits_.size());
    triggerSet_.assign(triggerNames_.size(), 0);
    // Triggers may have been set before this controller was compiled, when their names had no
    // index to mark.
    for (const auto& name : triggers_) MarkTrigger(name, true);
}

int Animator::TriggerId(std::string_view name) const {
    for (std::size_t i = 0; i < triggerNames_.size(); ++i)
        if (triggerNames_[i] == name) return static_cast<int>(i);
    return -1;
}

void Animator::UseUpTrigger(int id) {
    auto& set = triggerSet_[static_cast<std::size_t>(id)];
    if (!set) return;
    // The name has to go too: Advance takes its quiet paths only while triggers_ is empty.
    std::erase(triggers_, triggerNames_[static_cast<std::size_t>(id)]);
    set = 0;
}

void Animator::SetTrigger(std::string_view name) {
    if (IsTriggerSet(name)) return;
    triggers_.emplace_back(name);
    MarkTrigger(name, true);
}
void Animator::ResetTrigger(std::string_view name) {
    if (std::erase(triggers_, name) != 0) MarkTrigger(name, false);
}
bool Animator::IsTriggerSet(std::string_view name) const {
    return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

bool Animator::HasState(const std::string& state) const {
    if (!controller) return false;
    for (auto& l : controller->layers)
        for (auto& s : l.states)
            if (s.name == state) return true;
    return false;
}

// Does nothing when no layer searched has the state. Playing the current state restarts it.
void Animator::Play(const std::string& state, int layer, float normalizedTime) {
    EnsureLayers();
    if (!controller) return;
    for (std::size_t li = 0; li < controller->layers.size(); ++li) {
        if (layer >= 0 && static_cast<std::size_t>(layer) != li) continue;
        const auto& states = controller->layers[li].states;
        for (std::size_t si = 0; si < states.size(); ++si) {
            if (states[si].name == state) {
                Enter(li, static_cast<int>(si), normalizedTime);
                return;
            }
        }
    }
}

float Animator::NormalizedTime(int layer) const {
    if (!controller || layer < 0 || static_cast<std::size_t>(layer) >= layers_.size()) return 0;
    const auto& l = layers_[static_cast<std::size_t>(layer)];
    const auto& s = controller->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(l.state)];
    // Not clamped: 3 seconds into a state of length 2 that does not loop gives 1.5.
    return s.length > 0 ? l.time / s.length : 0;
}

void Animator::Enter(std::size_t layer, int state, float normalizedTime) {
    const auto& s = controller->layers[layer].states[static_cast<std::size_t>(state)];
    // Resets length, loop and quiet as well, which Settle then fills in again.
    layers_[layer] = {state, normalizedTime * s.length};
    Settle(layer);
    // The range from -1 to 0 catches events at time 0. The next frame starts from 0 exclusive, so
    // they do not fire twice.
    if (normalizedTime <= 0) FireEvents(s, -1, 0);
}

void Animator::FireEvents(const AnimatorState& s, float from, float to) {
    for (auto& e : s.events) {
        const float at = e.normalizedTime * s.length;
        // The start is excluded and the end included, so an event on the border of two frames
        // fires once.
        if (at > from && at <= to) {
            if (auto it = handlers_.find(e.function); it != handlers_.end())
                for (auto& handler : it->second) handler();
        }
    }
}

void Animator::Update() { Advance((unscaledTime ? time().unscaledDeltaTime : time().deltaTime) * speed); }

void Animator::Advance(float dt) {
    EnsureLayers();
    if (!controller) return;
    if (allQuiet_ && triggers_.empty()) {
        for (auto& ls : layers_) MoveQuietClock(ls, dt);
        return;
    }
    for (std::size_t li = 0; li < layers_.size(); ++li) {
        auto& ls = layers_[li];
        if (ls.quiet && triggers_.empty()) {
            MoveQuietClock(ls, dt);
            continue;
        }
        const auto& layer = controller->layers[li];
        if (layer.states.empty()) continue;
        const AnimatorState& s = layer.states[static_cast<std::size_t>(ls.state)];
        const std::size_t at = firstState_[li] + static_cast<std::size_t>(ls.state);
        const float before = ls.time;
        ls.time += dt;
        FireAndLeave(li, s, at, before);
    }
}

void Animator::FireAndLeave(std::size_t li, const AnimatorState& s, std::size_t at, float before) {
    auto& ls = layers_[li];
    if (s.loop && s.length > 0) {
        // Events fire on every pass through a looping state.
        float from = before;
        // With length 1, going from 0.9 to 1.2 fires events in (0.9, 1], then those from 0 up to
        // 0.2.
        while (ls.time > s.length) {
            FireEvents(s, from, s.length);
            ls.time -= s.length;
            from = -1;
        }
        FireEvents(s, from, ls.time);
    } else {
        // Once the clock is past the end the range is empty, so a finished state fires nothing
        // more.
        FireEvents(s, before, std::min(ls.time, s.length));
    }
    const float normalized = s.length > 0 ? (s.loop ? ls.time / s.length : std::min(ls.time / s.length, 1.0f)) : 1;
    for (std::size_t e = exitsFrom_[at]; e < exitsFrom_[at + 1]; ++e) {
        const Exit& exit = exits_[e];
        // Any-state transitions never restart the current state; a trigger for it is used up.
        if (exit.toItself) {
            if (exit.trigger >= 0) UseUpTrigger(exit.trigger);
            continue;
        }
        // A loop that wrapped in this step has passed its exit time even if the clock now reads
        // less: with exit time 0.95 and length 1, going from 0.9 to 0.1 may leave.
        if (exit.exitTime >= 0 && normalized < exit.exitTime && !(s.loop && ls.time < before)) continue;
        if (exit.trigger >= 0 && !triggerSet_[static_cast<std::size_t>(exit.trigger)]) continue;
        // Checked before the trigger is used up, so a transition to an unknown state leaves its
        // trigger set.
        if (exit.target < 0) continue;
        // Layers later in this frame no longer find the trigger set.
        if (exit.trigger >= 0) UseUpTrigger(exit.trigger);
        Enter(li, exit.target, 0);
        // At most one transition per layer is taken in a step, and the new state starts at 0
        // without the time left over.
        break;
    }
}

}  // namespace platform
