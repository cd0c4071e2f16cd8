#pragma once
// The coin that the sections' coin spawners copy, registered as "Coin".
#include <memory>

#include "platform/scene/scene.h"

namespace skyswing {

[[nodiscard]] std::unique_ptr<platform::ObjectTemplate> MakeCoinTemplate();

}  // namespace skyswing
