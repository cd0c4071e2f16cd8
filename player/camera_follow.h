#pragma once
// Keeps the camera beside the character, shifted ahead as the view widens, never below a floor,
// and framed so that the run reads in any window (see camera_framing.h).
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/scene/component.h"
#include "player/camera_framing.h"
#include "player/player.h"

namespace skyswing {

class CameraFollow : public platform::Component {
public:
    platform::Handle<platform::GameObject> player;
    platform::Vec3 offset{-30, 0, -10};
    float multiplier = 0.4f;
    float yPos = 0;
    float ylimit = 0;
    float FOV = 0;
    platform::Handle<platform::Camera> cam;

    // Off: the camera keeps to the follow rule alone. On: it is then moved the least that keeps
    // the frame's rules for the camera's screen shape.
    bool keepFramed = false;
    FramingRules framing;
    // What counts as a rooftop to land on when looking down from the runner (0: nothing, and the
    // framing keeps the runner alone in view).
    std::uint32_t landingMask = 0;
    // How fast the remembered landing height follows the rooftops below, per second.
    float landingFollowRate = 3;

    void Start() override;
    void Update() override;

private:
    [[nodiscard]] bool LandingBelow(platform::Vec2 runner, platform::Vec2 velocity, float& height) const;
    [[nodiscard]] bool CastLandingProbes(platform::Vec2 runner, platform::Vec2 velocity, float& height) const;

    float landingHeight_ = 0;
    bool haveLanding_ = false;
    // The landing probes' last round: what it was asked and met, to answer again while the world
    // and the runner are unchanged (a frame without a physics step).
    struct ProbeHit {
        platform::Collider2D* collider = nullptr;
        bool rooftop = false;
        float y = 0;  // the height it was met at
    };
    struct LandingProbes {
        std::uint64_t revision = 0;
        platform::Vec2 runner{}, velocity{};
        std::uint32_t mask = 0;
        std::vector<ProbeHit> hits;  // in the order they were cast
        bool found = false;
        float height = 0;
    };
    mutable LandingProbes lastProbes_;
    mutable platform::PhysicsWorld::RayCandidates landingCandidates_;  // without a runner to share them with
    mutable PlayerOnObject runnerPlayer_;
};

// Keeps a ground strip directly under the character at a fixed height.
class MovingGround : public platform::Component {
public:
    platform::Handle<platform::GameObject> player;
    float groundHeight = 0;
    // The strip is put back under the character in whole steps of its pattern (0: anywhere),
    // so that its tiles stay where they lie on the ground.
    float patternStep = 0;

    void Start() override;
    void Update() override;
};

}  // namespace skyswing
