#pragma once
// The perspective camera's mapping between the world and the screen. The camera sits at its
// position looking along +z with a vertical field of view; the world plane z = 0 (and any
// other depth) appears uniformly scaled, so a 2D projection is exact for flat objects.
#include "platform/core/math.h"

namespace platform {

class Camera;
class Scene;

struct WorldRect {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    [[nodiscard]] bool Overlaps(const WorldRect& o) const {
        return minX <= o.maxX && o.minX <= maxX && minY <= o.maxY && o.minY <= maxY;
    }
};

class CameraProjection {
public:
    // Depths closer to the camera than this are not drawn.
    static constexpr float kNearDepth = 0.01f;

    // `minAspect` > 0: a screen narrower than that width-to-height ratio sees as wide as that ratio
    // would show and more height instead, so the view's width never shrinks with the window.
    CameraProjection(Vec3 cameraPosition, float fieldOfViewDeg, float screenW, float screenH, float minAspect = 0);

    // The field of view actually used: clamped to (1, 179) degrees.
    [[nodiscard]] static float ClampFieldOfView(float degrees);
    // The vertical field of view that shows what `degrees` shows at `minAspect` on a screen of
    // `aspect`: wider when the screen is narrower than `minAspect`, otherwise `degrees`.
    [[nodiscard]] static float WidenedFieldOfView(float degrees, float aspect, float minAspect);

    [[nodiscard]] Vec3 position() const { return position_; }
    // The vertical field of view used, widened for a narrow screen.
    [[nodiscard]] float fieldOfView() const { return fov_; }
    [[nodiscard]] float screenWidth() const { return w_; }
    [[nodiscard]] float screenHeight() const { return h_; }
    // Distance along the view axis from the camera to the plane at `z`.
    [[nodiscard]] float Depth(float z) const { return z - position_.z; }
    [[nodiscard]] bool Visible(float z) const { return Depth(z) > kNearDepth; }
    // Half the visible height in world units at depth plane `z`.
    [[nodiscard]] float HalfHeight(float z = 0) const;
    // Screen pixels per world unit at depth plane `z`.
    [[nodiscard]] float PixelsPerUnit(float z = 0) const;
    // Screen pixels, origin top-left, y down.
    [[nodiscard]] Vec2 WorldToScreen(Vec3 world) const;
    [[nodiscard]] Vec3 ScreenToWorld(Vec2 screen, float z = 0) const;
    // The world rectangle seen at depth plane `z`.
    [[nodiscard]] WorldRect VisibleRect(float z = 0) const;

private:
    Vec3 position_;
    float fov_;
    float w_, h_;
    float tanHalf_;
};

// The camera on the object tagged "MainCamera" (or named "Main Camera"), if active and enabled.
[[nodiscard]] Camera* FindMainCamera(const Scene& scene);

}  // namespace platform
