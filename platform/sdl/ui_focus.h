#pragma once
// Moving a highlight between the controls on screen with arrow keys or a D-pad, for players
// without a pointer. The highlight is the `focused` flag of one control; a move picks the
// nearest control that lies in the direction asked. Only controls that click and that a
// pointer could reach at their centre take part, so a panel on top keeps the focus to itself.
#include "platform/sdl/ui_layout.h"

namespace platform {

enum class FocusMove { Up, Down, Left, Right };

// The focused control among those a pointer could reach; null when none is showing.
[[nodiscard]] UIButton* FocusedControl(const Scene& scene, const UiScreen& screen);
// Moves the highlight and returns the newly focused control. With nothing focused yet, the
// top-left-most control takes it. `skip` (the game's hold control) never takes it.
UIButton* MoveFocus(const Scene& scene, const UiScreen& screen, FocusMove move, const UIButton* skip = nullptr);
// Clears every control's highlight (a pointer is in use again).
void ClearFocus(const Scene& scene);

}  // namespace platform
