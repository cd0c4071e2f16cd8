#pragma once
// Shows the save store's notices to the player (the disk full or read-only, and saving working
// again) on a label for a few real seconds, paused or not.
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/ui/ui_components.h"

namespace save {

class SaveNotice : public platform::Component {
public:
    platform::Handle<platform::Text> label;
    float showSeconds = 5;

    void Update() override;

private:
    float remaining_ = 0;
};

}  // namespace save
