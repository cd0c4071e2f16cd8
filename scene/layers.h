#pragma once
// Physics layers of the game scene. The rope search and the feet ray look only at solid
// world geometry: not at the character itself, nor at trigger zones.

namespace skyswing::layers {

inline constexpr int kWorld = 0;
inline constexpr int kPlayer = 1;
inline constexpr int kTriggers = 2;
inline constexpr int kRope = 3;
inline constexpr int kEnemies = 4;

}  // namespace skyswing::layers
