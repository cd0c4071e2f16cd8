/*
 * Brings mouse, touch, keyboard and controller input together as presses, key names and a note of
 * the device last used. Press stores in pressed_ whether a pointer took a control or the hold, and
 * Release acts on that record, wherever the pointer is by then. Holds from several pointers share
 * one count in holdPresses_, so the hold control sees one press and one release. Losing the
 * window's focus ends every press through ReleaseAll, without clicks.
 */
#include "platform/sdl/input_router.h"

#include "platform/scene/game_object.h"
#include "platform/sdl/ui_focus.h"
#include "platform/ui/ui_components.h"

namespace platform {

InputRouter::InputRouter(Scene& scene) : scene_(scene) {
    // These callbacks capture `this`, so the router must stay at one address while gamepad_ can
    // call them.
    gamepad_.onButton = [this](bool down) { GamepadButton(down); };
    gamepad_.onKey = [this](const std::string& key) {
        Used(Device::Gamepad);
        NamedKey(key);
    };
    gamepad_.onUnplugged = [this] {
        if (onControllerUnplugged) onControllerUnplugged();
    };
}

void InputRouter::Used(Device device) {
    // Runs before the early return, so each mouse or touch use clears the focus, not just a change
    // of device.
    if (device == Device::Mouse || device == Device::Touch) ClearFocus(scene_);
    if (device == lastDevice_) return;
    lastDevice_ = device;
    if (onDeviceChanged) onDeviceChanged(device);
}

void InputRouter::GamepadButton(bool down) {
    Used(Device::Gamepad);
    const Pointer pad{Source::Gamepad, 0};
    if (!down) {
        // When the press clicked a focused control or became Return, pressed_ has no entry for the
        // pad and this does nothing.
        Release(pad, {});
        return;
    }
    // A highlighted control takes the press, as Enter gives it: the D-pad chose it, even over a
    // hold control that is live (the menu's, which starts a run from anywhere).
    UIButton* hold = holdControl ? holdControl() : nullptr;
    if (UIButton* focused = FocusedControl(scene_, screen_); focused && focused->onClick) {
        focused->onClick();
    } else if (hold && hold->IsActiveAndEnabled() && hold->interactable) {
        Press(pad, {});
    } else {
        NamedKey("Return");
    }
}

// Direction names move the focus and still go on to onKey; Return and Keypad Enter stop here only
// when a focused control was clicked.
void InputRouter::NamedKey(const std::string& name) {
    static const std::map<std::string, FocusMove> moves{
        {"Up", FocusMove::Up}, {"Down", FocusMove::Down}, {"Left", FocusMove::Left}, {"Right", FocusMove::Right}};
    if (auto move = moves.find(name); move != moves.end()) {
        MoveFocus(scene_, screen_, move->second, holdControl ? holdControl() : nullptr);
    } else if (name == "Return" || name == "Keypad Enter") {
        if (UIButton* focused = FocusedControl(scene_, screen_); focused && focused->onClick) {
            focused->onClick();
            return;
        }
    }
    if (onKey) onKey(name);
}

void InputRouter::SetScreen(UiScreen drawable, Vec2 windowSize) {
    screen_ = drawable;
    windowSize_ = windowSize;
}

// A drawable 2560 wide in a window 1280 wide doubles x, so 100 becomes 200; a window size of zero
// leaves the position unscaled.
Vec2 InputRouter::FromWindow(int x, int y) const {
    // High-DPI windows report pointer positions in window points, not drawable pixels.
    const float sx = windowSize_.x > 0 ? screen_.width / windowSize_.x : 1;
    const float sy = windowSize_.y > 0 ? screen_.height / windowSize_.y : 1;
    return {static_cast<float>(x) * sx, static_cast<float>(y) * sy};
}

void InputRouter::HoldDown() {
    // Later presses only add to the count. The control is chosen at the first one, and if it
    // cannot take the press, held_ stays null until the count is back to 0.
    if (holdPresses_++ > 0) return;
    UIButton* hold = holdControl ? holdControl() : nullptr;
    held_ = hold && hold->IsActiveAndEnabled() && hold->interactable ? hold : nullptr;
    if (held_ && held_->onPointerDown) held_->onPointerDown();
}

void InputRouter::HoldUp() {
    if (holdPresses_ == 0 || --holdPresses_ > 0) return;
    // The release reaches the control that took the press, even if it was switched off since.
    if (UIButton* b = held_.Get(); b && b->onPointerUp) b->onPointerUp();
    held_ = nullptr;
}

void InputRouter::Press(Pointer pointer, Vec2 point) {
    if (pressed_.contains(pointer)) return;
    // Space and the gamepad have no position, so they go to the hold without looking for a
    // control.
    const bool pointing = pointer.first == Source::Mouse || pointer.first == Source::Finger;
    UIButton* control = pointing ? ControlAt(scene_, point, screen_) : nullptr;
    // A press on the hold control itself joins the shared count instead of being tracked as a
    // click.
    if (control && holdControl && control == holdControl()) control = nullptr;
    pressed_[pointer] = {control == nullptr, control};
    if (!control) {
        HoldDown();
        return;
    }
    if (control->onPointerDown) control->onPointerDown();
}

void InputRouter::Release(Pointer pointer, Vec2 point) {
    auto it = pressed_.find(pointer);
    if (it == pressed_.end()) return;
    // Copied and erased before the callbacks run, so one that calls back into the router finds
    // this pointer already free.
    const Pressed p = it->second;
    pressed_.erase(it);
    if (p.hold) {
        HoldUp();
        return;
    }
    UIButton* control = p.control.Get();
    if (!control) return;  // removed while pressed
    if (control->onPointerUp) control->onPointerUp();
    // A click needs the release over the same control; sliding off it gives onPointerUp alone.
    if (control->IsActiveAndEnabled() && control->interactable && ControlAt(scene_, point, screen_) == control &&
        control->onClick)
        control->onClick();
}

void InputRouter::ReleaseAll() {
    // Moved out first, so callbacks can change pressed_ without disturbing this loop; a moved-from
    // map need not be empty, hence the clear.
    auto pressed = std::move(pressed_);
    pressed_.clear();
    for (auto& [pointer, p] : pressed) {
        if (p.hold) {
            HoldUp();
        } else if (UIButton* c = p.control.Get(); c && c->onPointerUp) {
            c->onPointerUp();
        }
    }
}

void InputRouter::Key(const SDL_KeyboardEvent& key, bool down) {
    const SDL_Keycode code = key.keysym.sym;
    Used(Device::Keyboard);
    if (code == SDLK_SPACE) {
        if (down && !key.repeat) Press({Source::Space, 0}, {});
        if (!down) Release({Source::Space, 0}, {});
        return;
    }
    if (!down || key.repeat) return;
    const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
    const bool macFullscreen = (key.keysym.mod & KMOD_GUI) && (key.keysym.mod & KMOD_CTRL) && code == SDLK_f;
    if (code == SDLK_F11 || (alt && (code == SDLK_RETURN || code == SDLK_KP_ENTER)) || macFullscreen) {
        if (onToggleFullscreen) onToggleFullscreen();
        return;
    }
    if (code == SDLK_F3) {
        if (onToggleDebug) onToggleDebug();
        return;
    }
    NamedKey(SDL_GetKeyName(code));
}

bool InputRouter::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as finger events; their mouse echoes would press twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
            Used(Device::Mouse);
            if (e.type == SDL_MOUSEBUTTONDOWN)
                Press({Source::Mouse, 0}, FromWindow(e.button.x, e.button.y));
            else
                Release({Source::Mouse, 0}, FromWindow(e.button.x, e.button.y));
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP: {
            // SDL gives finger positions from 0 to 1: 0.5 across a drawable 1920 wide is 960.
            const Vec2 p{e.tfinger.x * screen_.width, e.tfinger.y * screen_.height};
            const Pointer id{Source::Finger, static_cast<std::int64_t>(e.tfinger.fingerId)};
            Used(Device::Touch);
            if (e.type == SDL_FINGERDOWN)
                Press(id, p);
            else
                Release(id, p);
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            Key(e.key, e.type == SDL_KEYDOWN);
            return true;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_HIDDEN ||
                e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                // Called while the presses still stand; ReleaseAll then ends them.
                if (onFocusLost) onFocusLost();
                ReleaseAll();
                return true;
            }
            return false;
        default:
            return gamepad_.HandleEvent(e);
    }
}

}  // namespace platform
