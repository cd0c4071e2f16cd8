#pragma once
// A controller plugged in through SDL's virtual joystick, its events handed on by `pump` as a
// window's event loop would hand them to the input router.
#include <SDL.h>

#include <functional>
#include <utility>

namespace gameplay {

class VirtualPad {
public:
    explicit VirtualPad(std::function<void()> pump) : pump_(std::move(pump)) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
        device_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                            SDL_CONTROLLER_BUTTON_MAX, 0);
        if (device_ < 0) return;
        pump_();  // the router hears of the controller and opens it
        stick_ = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device_));
    }
    ~VirtualPad() {
        Unplug();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    // False, with SDL_GetError() saying why, when no controller could be plugged in.
    [[nodiscard]] bool plugged() const { return stick_ != nullptr; }
    // Down, then up; `between` runs after each (frames of the game, say).
    void Press(SDL_GameControllerButton button, const std::function<void()>& between = {}) {
        for (Uint8 down : {1, 0}) {
            SDL_JoystickSetVirtualButton(stick_, button, down);
            pump_();
            if (between) between();
        }
    }
    void Unplug() {
        if (device_ < 0) return;
        SDL_JoystickDetachVirtual(device_);
        device_ = -1;
        stick_ = nullptr;
        pump_();
    }

private:
    std::function<void()> pump_;
    int device_ = -1;
    SDL_Joystick* stick_ = nullptr;
};

}  // namespace gameplay
