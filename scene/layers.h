#pragma once
// Physics layers of the game scene. The rope search and the feet ray look only at solid
// world geometry: not at the character itself, nor at trigger zones.

namespace skyswing::layers {

inline constexpr int kWorld = 0;
inline constexpr int kPlayer = 1;
inline constexpr int kTriggers = 2;
inline constexpr int kRope = 3;
// Drones' bodies meet the buildings and the character's damage radius, nothing else; the radius
// meets drones only (what it touches reaches the character's own contact handlers too).
inline constexpr int kEnemies = 4;
inline constexpr int kDamage = 5;

}  // namespace skyswing::layers
