#pragma once
// Where objects are drawn this frame. Bodies move in physics steps (50 Hz) while frames come at
// the display's rate, so a moving body is drawn between its last two physics poses by the
// loop's interpolation fraction, and its children follow that drawn pose.
#include <unordered_map>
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
    RenderPoses(const Scene& scene, float alpha);

    [[nodiscard]] const Pose2D& Of(const GameObject& object);
    // A world point that lies on a moving body or one of its children (a rope end held by the
    // character) is drawn where that object is drawn; other points stay.
    [[nodiscard]] Vec3 Follow(Vec3 rawWorld);
    // How far the drawn pose of `object` lies from its simulated one.
    [[nodiscard]] Vec3 Lag(const GameObject& object);

private:
    [[nodiscard]] bool Interpolated(const GameObject& o, Pose2D& out) const;

    float alpha_;
    std::unordered_map<const GameObject*, Pose2D> poses_;
    struct Moving {
        Vec3 raw, drawn;
    };
    std::vector<Moving> moving_;  // every object under a moving body, raw and drawn positions
};

}  // namespace platform
