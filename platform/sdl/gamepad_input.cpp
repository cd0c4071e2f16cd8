/*
 * Turns SDL's controller events into one shared hold and a few key names. HandleEvent finds the
 * pad by its joystick instance id, SetHeld folds that pad's A button and right trigger into one
 * state, and held_ counts the pads holding, so onButton hears the first press and the last
 * release. Unplugging goes through SetHeld too, so a pad pulled out in mid-press still gives its
 * release.
 */
#include "platform/sdl/gamepad_input.h"

#include "platform/core/log.h"

namespace platform {
namespace {

// The trigger counts as pressed past 60% of its travel and released below 30%, so a finger
// resting near the threshold does not chatter.
constexpr Sint16 kTriggerPress = 19660;
constexpr Sint16 kTriggerRelease = 9830;

// Null means the button has no key name, and HandleEvent then ignores it.
const char* KeyFor(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return "Up";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "Down";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "Left";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "Right";
        case SDL_CONTROLLER_BUTTON_START:
        case SDL_CONTROLLER_BUTTON_B: return "Escape";
        default: return nullptr;
    }
}

}  // namespace

GamepadInput::~GamepadInput() {
    for (auto& [id, pad] : controllers_) SDL_GameControllerClose(pad.controller);
}

// Takes both inputs' new states, so callers pass the unchanged one as it stands. With A down,
// pulling the trigger leaves `was` and `is` both true, and held_ does not move.
void GamepadInput::SetHeld(Pad& pad, bool a, bool trigger) {
    const bool was = pad.aDown || pad.triggerDown;
    pad.aDown = a;
    pad.triggerDown = trigger;
    const bool is = a || trigger;
    if (was == is) return;
    // Two controllers (or A and the trigger) holding at once make one press.
    held_ += is ? 1 : -1;
    // With two pads held_ runs 1, 2, 1, 0; testing `is` as well keeps the fall from 2 to 1 from
    // counting as a new press.
    if (onButton && ((is && held_ == 1) || (!is && held_ == 0))) onButton(is);
}

void GamepadInput::Close(SDL_JoystickID id) {
    auto it = controllers_.find(id);
    if (it == controllers_.end()) return;
    // Must come before the erase, as it needs the pad's entry to take its share out of held_.
    SetHeld(it->second, false, false);
    SDL_GameControllerClose(it->second.controller);
    controllers_.erase(it);
    if (onUnplugged) onUnplugged();
}

bool GamepadInput::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
            if (!c) {
                Log::Error(std::string("A game controller could not be opened: ") + SDL_GetError());
                return true;
            }
            // The added event carries a device index, while later events name the instance id, so
            // the map is keyed by the latter.
            const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
            if (controllers_.contains(id)) {
                SDL_GameControllerClose(c);  // already open: SDL reports controllers present at start twice
                return true;
            }
            controllers_[id].controller = c;
            const char* name = SDL_GameControllerName(c);
            Log::Info(std::string("Game controller connected: ") + (name ? name : "unnamed"));
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED:
            Close(e.cdevice.which);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            auto it = controllers_.find(e.cbutton.which);
            if (it == controllers_.end()) return true;
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A) {
                SetHeld(it->second, down, it->second.triggerDown);
            } else if (const char* key = KeyFor(e.cbutton.button); key && down && onKey) {
                onKey(key);
            }
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            auto it = controllers_.find(e.caxis.which);
            if (it == controllers_.end() || e.caxis.axis != SDL_CONTROLLER_AXIS_TRIGGERRIGHT) return true;
            Pad& pad = it->second;
            // A pull to 20000 presses; easing back to 15000 keeps it down, and 9830 or less
            // releases it.
            const bool trigger = pad.triggerDown ? e.caxis.value > kTriggerRelease : e.caxis.value >= kTriggerPress;
            SetHeld(pad, pad.aDown, trigger);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace platform
