#pragma once
// Game controllers that SDL knows, plugged in or out at any time. Each is opened when it
// arrives and closed when it leaves. Their buttons become the same inputs as the keyboard's:
// the hold (the A button or the right trigger), and key names for menus and pause.
#include <SDL.h>

#include <functional>
#include <map>
#include <string>

namespace platform {

class GamepadInput {
public:
    GamepadInput() = default;
    GamepadInput(const GamepadInput&) = delete;
    GamepadInput& operator=(const GamepadInput&) = delete;
    ~GamepadInput();

    // The A button and the right trigger, pressed (true) and released (false).
    std::function<void(bool down)> onButton;
    // "Up", "Down", "Left", "Right" from the D-pad, "Escape" from Start and from B.
    std::function<void(const std::string& key)> onKey;
    // A controller went away; any press it held has been released first.
    std::function<void()> onUnplugged;

    // Returns true when the event was a controller event.
    bool HandleEvent(const SDL_Event& event);
    [[nodiscard]] int connected() const { return static_cast<int>(controllers_.size()); }

private:
    struct Pad {
        SDL_GameController* controller = nullptr;
        bool aDown = false;
        bool triggerDown = false;
    };
    void SetHeld(Pad& pad, bool a, bool trigger);
    void Close(SDL_JoystickID id);

    std::map<SDL_JoystickID, Pad> controllers_;
    int held_ = 0;  // controllers whose A or trigger is down
};

}  // namespace platform
