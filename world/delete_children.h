#pragma once
// On the holders of placed drones and coins: empties them at a restart.
#include "platform/scene/component.h"

namespace skyswing {

// Removes every child of its object.
class DeleteChildren : public platform::Component {
public:
    void DeleteAllChildren();
};

}  // namespace skyswing
