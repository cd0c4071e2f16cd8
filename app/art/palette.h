#pragma once
// The art's names for the game's palette (scene/palette.h).
#include "scene/palette.h"

namespace skyswing::art {

using namespace skyswing::palette;

}  // namespace skyswing::art
