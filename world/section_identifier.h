#pragma once
// On a section's spawner trigger: which section number the character has reached.
#include <string>
#include <vector>

#include "platform/scene/component.h"

namespace skyswing {

class SectionIdentifier : public platform::Component {
public:
    std::string name;
    std::vector<std::string> splitArray;
    int identifier = 0;  // 0 when the name carries no number
    void Start() override;
};

// Splits at every "_", keeping empty pieces.
[[nodiscard]] std::vector<std::string> SplitName(const std::string& name);

}  // namespace skyswing
