/*
 * Turns an animator's state name and normalized time into positions, visibility and text in
 * LateUpdate, keeping no clock of its own.
 */
#include "flow/ui_motion.h"

#include <cmath>

#include "platform/scene/game_object.h"

namespace skyswing {

void ShowHideMotion::LateUpdate() {
    if (!animator) return;
    auto* rt = gameObject().GetComponent<platform::RectTransform>();
    const std::string state = animator->CurrentStateName();
    // Capped because the time of a state that does not loop runs on past its end.
    const float t = std::min(animator->NormalizedTime(), 1.0f);
    float shown = 0;  // 1 when fully in place
    if (state == "Shown") shown = 1;
    else if (state == "Showing") shown = t;
    else if (state == "Hiding") shown = 1 - t;
    // Fast start, soft landing: shown 0.5 gives 1 - 0.25 = 0.75, leaving a quarter of the offset.
    const float ease = 1 - (1 - shown) * (1 - shown);
    if (rt) rt->anchoredPosition = shownPosition + hiddenOffset * (1 - ease);
    if (content) content->SetActive(state != "Hidden");
}

void CountdownDisplay::LateUpdate() {
    if (!animator || !label) return;
    const std::string state = animator->CurrentStateName();
    if (menuControls) menuControls->SetActive(state == "Menu");
    if (state != "Countdown") {
        label->SetEnabled(false);
        return;
    }
    label->SetEnabled(true);
    const float elapsed = animator->NormalizedTime() * 3;
    // The cap at 2 holds the label at "1" once elapsed reaches 3, where it would otherwise read
    // "0".
    label->text = std::to_string(3 - std::min(static_cast<int>(elapsed), 2));
    // Each number pops in large and settles.
    const float within = elapsed - std::floor(elapsed);
    // Shrinks from 150 to 100 over the first third of each number.
    label->fontSize = static_cast<int>(150 - 50 * std::min(within * 3, 1.0f));
}

}  // namespace skyswing
