#pragma once
// Marks one music layer and names the mixer parameter that holds its level.
#include <string>

#include "platform/scene/component.h"

namespace skyswing {

class MusicScript : public platform::Component {
public:
    std::string groupVolumeName;
};

}  // namespace skyswing
