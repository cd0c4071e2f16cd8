#pragma once
// Follows the high-contrast setting: the anchors take their high-contrast style and the rope's
// reticle its high-contrast sprites, at once when the setting changes.
#include <string>

#include "platform/scene/component.h"
#include "player/rope.h"

namespace skyswing {

// The theme whose looks the art provides for high contrast.
inline constexpr const char* kHighContrastTheme = "contrast";

class HighContrastLook : public platform::Component {
public:
    platform::Handle<Rope> rope;
    std::string spriteSuffix = "_hc";  // the reticle's high-contrast sprites add this to their names

    void Start() override;
    void Update() override;

private:
    void Apply(bool on);

    std::string regular_, swinging_;
    bool applied_ = false;
};

}  // namespace skyswing
