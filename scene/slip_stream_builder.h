#pragma once
// The slipstream effect's four particle systems on the character.
#include "platform/scene/scene.h"

namespace skyswing {

platform::GameObject& BuildSlipStream(platform::Scene& scene, platform::GameObject& player);

}  // namespace skyswing
