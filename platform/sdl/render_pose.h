#pragma once
// Where objects are drawn this frame. Bodies move in physics steps (50 Hz) while frames come at
// the display's rate, so a moving body is drawn between its last two physics poses by the
// loop's interpolation fraction, and its children follow that drawn pose.
#include <vector>

#include "platform/core/math.h"

namespace platform {

class GameObject;
class Scene;

struct Pose2D {
    Vec3 position{};
    float rotation = 0;  // degrees about the view axis
    Vec2 scale{1, 1};
    [[nodiscard]] Vec3 Apply(Vec2 local) const;
};

class RenderPoses {
public:
    RenderPoses() = default;
    RenderPoses(const Scene& scene, float alpha) { Reset(scene, alpha); }
    // Starts a new frame's poses; the room of the last frames is kept, so a renderer that keeps
    // one RenderPoses allocates nothing from frame to frame.
    void Reset(const Scene& scene, float alpha);

    [[nodiscard]] Pose2D Of(const GameObject& object);
    // A world point that lies on a moving body or one of its children (a rope end held by the
    // character) is drawn where that object is drawn; other points stay.
    [[nodiscard]] Vec3 Follow(Vec3 rawWorld);
    // How far the drawn pose of `object` lies from its simulated one.
    [[nodiscard]] Vec3 Lag(const GameObject& object);

private:
    [[nodiscard]] bool Interpolated(const GameObject& o, Pose2D& out) const;

    float alpha_ = 0;
    // The poses worked out so far, by the object's address (open addressing, at most half full;
    // sized for the scene at Reset, so it rarely grows).
    struct Slot {
        const GameObject* object = nullptr;
        Pose2D pose;
    };
    [[nodiscard]] std::size_t Home(const GameObject* object) const;
    void Insert(const GameObject* object, const Pose2D& pose);
    void Rehash(std::size_t size);
    std::vector<Slot> slots_;
    std::size_t used_ = 0;
    struct Moving {
        Vec3 raw, drawn;
    };
    std::vector<Moving> moving_;  // every object under a moving body, raw and drawn positions
};

}  // namespace platform
