#pragma once
// On the holders of placed drones and coins: removes the copies the runner has left far
// behind. They outlive their sections so that a chase is not cut short, but one the runner
// passed can never be met again, and left in place a long run piles up hundreds of them,
// every one still updated, animated and in the physics world each frame.
#include <functional>

#include "platform/scene/component.h"

namespace skyswing {

class PassedChildrenRemoval : public platform::Component {
public:
    // How far behind the runner a copy may fall before it goes: well past the left edge of
    // the widest view and past the longest section, so nothing disappears in sight.
    float behind = 150;
    float interval = 1;  // game seconds between sweeps
    // Copies this says yes to stay whatever their place (a drone still flying at the runner).
    std::function<bool(const platform::GameObject&)> keep;

    void Start() override;
    // One sweep now: removes every child further than `behind` left of `runnerX`.
    void RemovePassed(float runnerX);

private:
    platform::Routine Sweep();
};

}  // namespace skyswing
