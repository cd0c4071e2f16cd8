#pragma once
// Play statistics gathered over a session.
#include <vector>

#include "platform/scene/component.h"

namespace skyswing {

class AnalyticsScript : public platform::Component {
public:
    std::vector<float> coinsPerRun;
};

}  // namespace skyswing
