#pragma once
// Gives the backdrop's building layers new buildings at every restart.
#include "platform/scene/component.h"

namespace skyswing {

class randomBackgroundSelector : public platform::Component {
public:
    int resets = 0;
    void Reset() { ++resets; }
};

}  // namespace skyswing
