/*
 * Copies the wording for one input device into the labels of a scene's hints, in one sweep per
 * ShowInputHints call.
 */
#include "platform/ui/input_hint.h"

#include "platform/scene/scene.h"

namespace platform {

void InputHint::Show(InputDevice device) {
    // A hint with no label to write to is passed over.
    if (!text) return;
    switch (device) {
        case InputDevice::Keyboard: text->text = keyboard; break;
        case InputDevice::Mouse: text->text = mouse; break;
        case InputDevice::Touch: text->text = touch; break;
        case InputDevice::Gamepad: text->text = gamepad; break;
    }
}

void ShowInputHints(const Scene& scene, InputDevice device) {
    for (InputHint* hint : scene.FindObjectsOfType<InputHint>(true)) hint->Show(device);
}

}  // namespace platform
