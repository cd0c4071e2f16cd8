#pragma once
// What to press, said for the device the player used last: a key, a controller button, a
// click or a tap. The front end reports the device; every hint in the scene follows it.
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/ui/ui_components.h"

namespace platform {

class Scene;

enum class InputDevice { Keyboard, Mouse, Touch, Gamepad };

class InputHint : public Component {
public:
    Handle<Text> text;  // the label that shows the hint
    std::string keyboard, mouse, touch, gamepad;

    void Show(InputDevice device);
};

// Shows `device`'s hint on every InputHint of the scene, on screen or not.
void ShowInputHints(const Scene& scene, InputDevice device);

}  // namespace platform
