#pragma once
// A small animation state machine: states on layers, transitions on triggers and on exit time,
// and events that call a named operation at a point of a state. The game's animations are data.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"

namespace platform {

struct AnimationEvent {
    float normalizedTime = 0;  // 0..1 of the state's length
    std::string function;
};

struct AnimatorState {
    std::string name;
    float length = 1;  // seconds
    bool loop = true;
    std::vector<AnimationEvent> events;
};

struct AnimatorTransition {
    std::string from;  // a state name, or "*" for any state
    std::string to;
    std::string trigger;      // empty: taken on exit time alone
    float exitTime = -1;      // normalised time from which it may be taken; < 0 for none
};

struct AnimatorLayer {
    std::string name;
    std::vector<AnimatorState> states;  // the first is the default state
    std::vector<AnimatorTransition> transitions;
};

struct AnimatorController {
    std::vector<std::string> triggers;
    std::vector<AnimatorLayer> layers;
};

class Animator : public Component {
public:
    std::shared_ptr<const AnimatorController> controller;
    float speed = 1;
    bool unscaledTime = false;  // animate on real time (menus run while the game is paused)

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    [[nodiscard]] bool IsTriggerSet(std::string_view name) const;
    // Plays a state from `normalizedTime`; layer -1 takes the first layer that has the state.
    void Play(const std::string& state, int layer = -1, float normalizedTime = 0);
    [[nodiscard]] const std::string& CurrentStateName(int layer = 0) const {
        const auto l = static_cast<std::size_t>(layer);
        if (!controller || layer < 0 || l >= layers_.size()) return kNoState;
        const auto& states = controller->layers[l].states;
        const auto s = static_cast<std::size_t>(layers_[l].state);
        return s < states.size() ? states[s].name : kNoState;
    }
    [[nodiscard]] float NormalizedTime(int layer = 0) const;
    [[nodiscard]] bool HasState(const std::string& state) const;
    // Adds an operation that an animation event name calls; several may listen to one event
    // (the look and the sound of the same moment), called in the order they were bound.
    void BindEvent(const std::string& function, std::function<void()> fn) { handlers_[function].push_back(std::move(fn)); }

    void OnLoad() override;
    void Update() override;
    // Advances by `dt` seconds; Update calls it with the frame time.
    void Advance(float dt);

private:
    struct LayerState {
        int state = 0;
        float time = 0;  // seconds into the state
        // The state's length and looping, and whether it is quiet (see quiet_), kept by Settle so
        // that a quiet frame reads nothing but this.
        float length = 0;
        bool loop = false;
        bool quiet = false;
    };
    void Settle(std::size_t layer);
    // The clock moves exactly as in FireAndLeave; there is no event to fire and no way out to take.
    static void MoveQuietClock(LayerState& ls, float dt) {
        ls.time += dt;
        if (ls.loop && ls.length > 0)
            while (ls.time > ls.length) ls.time -= ls.length;
    }
    void Enter(std::size_t layer, int state, float normalizedTime);
    void FireEvents(const AnimatorState& s, float from, float to);
    // The rest of a layer's frame once its clock moved: its events, then the first way out open.
    void FireAndLeave(std::size_t layer, const AnimatorState& s, std::size_t at, float before);
    // Every frame asks; only a new controller or a changed layer count does any work.
    void EnsureLayers() {
        if (controller && (controller != compiledFor_ || layers_.size() != controller->layers.size())) Prepare();
    }
    void Prepare();
    // The transitions that leave each state, found by name once per controller so that a frame
    // compares no names: per state of each layer, in the layer's order, with the state each leads to.
    struct Exit {
        int target;          // the first state of the transition's name; -1 for none
        bool toItself;       // an any-state transition into the state it leaves
        int trigger;         // its place in triggerNames_; -1 for none
        float exitTime;
    };
    void Compile();
    // The place of a transition's trigger name in triggerNames_; -1 for a name no transition uses.
    [[nodiscard]] int TriggerId(std::string_view name) const;
    void MarkTrigger(std::string_view name, bool set) {
        if (const int id = TriggerId(name); id >= 0) triggerSet_[static_cast<std::size_t>(id)] = set;
    }
    // ResetTrigger for a transition's own trigger, without comparing names when it is not set.
    void UseUpTrigger(int id);
    static const std::string kNoState;
    // Made per copy as it loads, so the lists below keep recycled memory (see recycled_memory.h).
    // What every frame reads, side by side: the layers and the triggers set.
    std::shared_ptr<const AnimatorController> compiledFor_;
    recycled::Vector<LayerState> layers_;
    bool allQuiet_ = true;  // every layer is quiet: with no trigger set, a frame only moves clocks
    // The triggers set, each once: a short list whose room is kept, so setting one costs no allocation.
    recycled::Vector<std::string> triggers_;
    recycled::Vector<Exit> exits_;
    recycled::Vector<std::size_t> exitsFrom_;  // per state, layer after layer, then one past the last
    // Per state, as exitsFrom_: no events, and every way out waits for a trigger. While no trigger
    // is set, a frame in such a state only moves its clock (most coins and drones, most frames).
    recycled::Vector<std::uint8_t> quiet_;
    recycled::Vector<std::size_t> firstState_;  // per layer: its first state's place in exitsFrom_
    // The transitions' trigger names, each once, and per name whether triggers_ holds it, so that
    // a frame asks about a trigger by its place instead of by name.
    recycled::Vector<std::string> triggerNames_;
    recycled::Vector<std::uint8_t> triggerSet_;
    using Handlers = recycled::Vector<std::function<void()>>;
    std::map<std::string, Handlers, std::less<std::string>, recycled::Allocator<std::pair<const std::string, Handlers>>> handlers_;
};

}  // namespace platform
