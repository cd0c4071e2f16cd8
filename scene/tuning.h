#pragma once
// Physics and camera tuning of the game scene, chosen by playing (and by the autoplayer's runs).
//
// The runner's own numbers are set in player/ (a walking force of 7, a flip force of 1000 for
// one step) and the zoom bands in flow/speed_state.h (35 and 65); the values here are what make
// those feel right:
// - Step 0.02 s (50 Hz): reeling, swing points and the distance count are per step, so a finer
//   step would reel faster and score more.
// - Mass 0.6: the walking force accelerates at 11.7 units/s², so the runner reaches 35 in about
//   three seconds and its walking limit in about six, and a flip's one-step force adds
//   33 units/s upward: a clear hop of several body heights, not a launch.
// - Gravity 45 units/s²: falls that leave a moment to react (a 10-unit drop takes 0.67 s) and
//   swings whose low point carries the runner past 65, the fast band, while walking alone stays
//   in the middle one. The section maps' gaps and anchor heights are laid out for it.
// - No linear drag: the speed a swing builds is kept into the next one, which is what makes a
//   chain of good swings reach the fast band; the physics step caps speeds far above play.
// - A round collider, 2 across, without friction: the runner slides along rooftops (friction
//   would cancel the small walking force), never snags on slab seams, and turning it upright on
//   landing (the runner faces along its flight while falling) cannot lift it off the roof again,
//   which would count one landing twice.
#include "platform/core/math.h"

namespace skyswing::tuning {

inline constexpr float kPhysicsStep = 0.02f;
inline constexpr float kGravity = -45.0f;
inline constexpr float kPlayerMass = 0.6f;
inline constexpr float kPlayerDrag = 0.0f;
inline constexpr float kPlayerRadius = 1.0f;
inline constexpr platform::Vec3 kPlayerStart{0, 14, 0};

// The rope's reach and the sweep's angles. The sweep finds the most forward anchor it reaches,
// so reaching 24 units from 41 degrees up attaches about 18 units before a beam 15 above the
// roof: the runner runs under it on a long rope and swings on through a whole arc, about 0.8 s
// at running speed, before the rope lets go by itself at 172 degrees, rising but not yet
// looping over the anchor.
// The walking limit lies just above the fast band's 65: a good line keeps the runner fast between
// swings, so runs spend a real share of their time in the fast band, while a runner who only
// walks stays at its edge.
inline constexpr float kMaxWalkVelocity = 66.0f;
inline constexpr float kRopeRange = 24.0f;
inline constexpr int kMinShootAngle = 40;
inline constexpr int kMaxShootAngle = 90;
inline constexpr float kMaxSwingAngle = 172.0f;

// The camera floor keeps the street at the bottom of the view. At 9.5 units from the course the
// slow band's view is tall enough for the rope's whole reach above a rooftop, the HUD band and
// the rooftop itself, and the fast band still shows the runner at a readable size.
inline constexpr float kCameraYLimit = 10.0f;
inline constexpr float kCameraDepth = -9.5f;
// The follow rule's shift ahead: with the zoom bands it keeps the runner about a quarter of the
// width in from the left at running speed; the framing holds it between a fifth and a third.
inline constexpr float kCameraOffsetX = -36.0f;
inline constexpr float kCameraShiftPerDegree = 0.4f;
// Windows narrower than 16:9 see as much of the course ahead as 16:9 does, and more sky and street.
inline constexpr float kCameraMinAspect = 16.0f / 9.0f;
// The deadly street strip under the whole course.
inline constexpr float kGroundHeight = -1.0f;
inline constexpr platform::Vec2 kGroundSize{600.0f, 2.0f};
// The width of the strip's ground tiles (app/art/city_art.cpp).
inline constexpr float kGroundTileWidth = 4.0f;

// Sections are 200 units long and touch end to end.
inline constexpr int kWallSpacing = 200;

}  // namespace skyswing::tuning
