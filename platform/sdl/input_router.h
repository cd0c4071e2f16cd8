#pragma once
// Pointer and keyboard input to the UI and the game. A press over a control goes to that
// control; any other press, and the space bar, holds the game's hold control, so a press
// anywhere on the screen holds. Every press gets its release, also when focus is lost.
// Game controllers hold with A (or the right trigger) while the hold control is live, and
// otherwise press Enter, so the same button plays and picks menu entries.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "platform/core/math.h"
#include "platform/scene/handle.h"
#include "platform/sdl/gamepad_input.h"
#include "platform/sdl/ui_layout.h"
#include "platform/ui/input_hint.h"

namespace platform {

class Scene;
class UIButton;

class InputRouter {
public:
    enum class Source { Mouse, Finger, Space, Gamepad };
    using Device = InputDevice;
    using Pointer = std::pair<Source, std::int64_t>;

    explicit InputRouter(Scene& scene);

    std::function<UIButton*()> holdControl;
    std::function<void(const std::string& keyName)> onKey;
    // The window lost focus or went out of sight; called before the presses are let go.
    std::function<void()> onFocusLost;
    std::function<void()> onToggleFullscreen;
    std::function<void()> onToggleDebug;
    // A game controller was unplugged (its presses are released first).
    std::function<void()> onControllerUnplugged;
    // The device used changed from the one used before (for the input hints).
    std::function<void(Device)> onDeviceChanged;

    // The UI's screen in drawable pixels, and the window's size in SDL's window coordinates.
    void SetScreen(UiScreen drawable, Vec2 windowSize);

    void Press(Pointer pointer, Vec2 point);
    void Release(Pointer pointer, Vec2 point);
    // Releases every press without clicking (focus lost, window hidden).
    void ReleaseAll();
    // Returns true when the event was input this router handles.
    bool HandleEvent(const SDL_Event& event);

    [[nodiscard]] bool holding() const { return holdPresses_ > 0; }
    [[nodiscard]] Device lastDevice() const { return lastDevice_; }

private:
    struct Pressed {
        bool hold = false;  // the press holds the hold control
        Handle<UIButton> control;
    };
    void HoldDown();
    void HoldUp();
    void Key(const SDL_KeyboardEvent& key, bool down);
    void GamepadButton(bool down);
    // Arrow keys move the highlight between controls and Enter clicks it; every key then goes
    // to onKey.
    void NamedKey(const std::string& name);
    void Used(Device device);
    [[nodiscard]] Vec2 FromWindow(int x, int y) const;

    Scene& scene_;
    UiScreen screen_;
    Vec2 windowSize_{kReferenceWidth, kReferenceHeight};
    std::map<Pointer, Pressed> pressed_;
    int holdPresses_ = 0;
    Handle<UIButton> held_;
    Device lastDevice_ = Device::Keyboard;
    GamepadInput gamepad_;
};

}  // namespace platform
