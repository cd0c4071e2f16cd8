/*
 * Moves pending save notices onto a label and clears it once a countdown ends.
 */
#include "save/save_notice.h"

#include "platform/scene/time.h"
#include "save/simple_save.h"

namespace save {

void SaveNotice::Update() {
    // Returning before TakeNotice leaves a pending notice in the store.
    if (!label) return;
    if (auto notice = SimpleSave::TakeNotice()) {
        label->text = std::move(*notice);
        remaining_ = showSeconds;
        return;
    }
    if (remaining_ <= 0) return;
    remaining_ -= time().unscaledDeltaTime;
    if (remaining_ <= 0) label->text.clear();
}

}  // namespace save
