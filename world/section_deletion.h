#pragma once
// On every section's root: the section removes itself 15 game seconds after it appears,
// if it may and the character is alive then. A section the character has not yet left behind
// waits until it has: removing the roof under a runner would drop it through the world.
#include <string>
#include <vector>

#include "platform/scene/component.h"

namespace skyswing {

class SectionDeletion : public platform::Component {
public:
    bool shouldDespawn = true;
    float extent = 90;  // from the section's origin to its right end, world units
    void Start() override;

private:
    platform::Routine RetireLater();
};

// On a section's spawner trigger: which section number the character has reached.
class SectionIdentifier : public platform::Component {
public:
    std::string name;
    std::vector<std::string> splitArray;
    int identifier = 0;
    void Start() override;
};

// Splits at every "_", keeping empty pieces.
[[nodiscard]] std::vector<std::string> SplitName(const std::string& name);
// The second piece as a decimal integer; 0 when there is none or it is not a number.
[[nodiscard]] int SectionNumber(const std::vector<std::string>& pieces);

// Removes every child of its object (the holders of placed drones and coins).
class DeleteChildren : public platform::Component {
public:
    void DeleteAllChildren();
};

}  // namespace skyswing
