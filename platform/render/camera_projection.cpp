/*
 * Maps world points to screen pixels and back for one camera, and picks the camera a scene is seen
 * through. The constructor settles the lens, and the mappings then take their scale from
 * HalfHeight, directly or through PixelsPerUnit. WorldToScreen, ScreenToWorld and VisibleRect
 * therefore agree at a given depth.
 */
#include "platform/render/camera_projection.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/render/camera.h"
#include "platform/scene/scene.h"

namespace platform {

CameraProjection::CameraProjection(Vec3 cameraPosition, float fieldOfViewDeg, float screenW, float screenH,
                                   float minAspect)
    : position_(cameraPosition),
      w_(std::max(1.0f, screenW)),
      h_(std::max(1.0f, screenH)) {
    // Most projections made in a frame are of the same camera: the last lens worked out is kept,
    // for inputs the same to the bit (per thread, as projections may be made on any).
    struct Lens {
        std::array<std::uint32_t, 4> in{};
        float fov = 0, tanHalf = 0;
        bool made = false;
    };
    thread_local Lens last;
    // The position is left out of the key because the lens does not depend on it. Comparing bits
    // lets a NaN input match itself, which a float comparison would not.
    const std::array<std::uint32_t, 4> in{std::bit_cast<std::uint32_t>(fieldOfViewDeg), std::bit_cast<std::uint32_t>(w_),
                                          std::bit_cast<std::uint32_t>(h_), std::bit_cast<std::uint32_t>(minAspect)};
    if (!last.made || last.in != in) {
        last.fov = WidenedFieldOfView(ClampFieldOfView(fieldOfViewDeg), w_ / h_, minAspect);
        last.tanHalf = std::tan(last.fov * 0.5f * kDegToRad);
        last.in = in;
        last.made = true;
    }
    fov_ = last.fov;
    tanHalf_ = last.tanHalf;
}

float CameraProjection::ClampFieldOfView(float degrees) {
    // std::clamp would let NaN through.
    if (!std::isfinite(degrees)) return 60;
    return std::clamp(degrees, 1.0f, 179.0f);
}

float CameraProjection::WidenedFieldOfView(float degrees, float aspect, float minAspect) {
    if (!(minAspect > 0) || !(aspect > 0) || aspect >= minAspect) return degrees;
    // Half the width is tanHalf times aspect, so this keeps it: 90 degrees at minAspect 2 on a
    // square screen gives a tangent of 2, about 127 degrees.
    const float tanHalf = std::tan(degrees * 0.5f * kDegToRad) * minAspect / aspect;
    return ClampFieldOfView(2 * std::atan(tanHalf) * kRadToDeg);
}

// The floor keeps PixelsPerUnit from dividing by zero; planes behind the camera get the near
// depth's scale, so ask Visible first.
float CameraProjection::HalfHeight(float z) const { return std::max(kNearDepth, Depth(z)) * tanHalf_; }

float CameraProjection::PixelsPerUnit(float z) const { return h_ * 0.5f / HalfHeight(z); }

Vec2 CameraProjection::WorldToScreen(Vec3 world) const {
    const float ppu = PixelsPerUnit(world.z);
    return {w_ * 0.5f + (world.x - position_.x) * ppu, h_ * 0.5f - (world.y - position_.y) * ppu};
}

Vec3 CameraProjection::ScreenToWorld(Vec2 screen, float z) const {
    const float ppu = PixelsPerUnit(z);
    return {position_.x + (screen.x - w_ * 0.5f) / ppu, position_.y - (screen.y - h_ * 0.5f) / ppu, z};
}

WorldRect CameraProjection::VisibleRect(float z) const {
    const float hh = HalfHeight(z), hw = hh * w_ / h_;
    return {position_.x - hw, position_.y - hh, position_.x + hw, position_.y + hh};
}

Camera* FindMainCamera(const Scene& scene) {
    auto usable = [](GameObject* o) -> Camera* {
        if (!o || !o->activeInHierarchy()) return nullptr;
        auto* c = o->GetComponent<Camera>();
        return c && c->enabled() ? c : nullptr;
    };
    // A tagged object whose camera is inactive or disabled is passed over, and the search goes on.
    for (const auto& o : scene.objects())
        if (!o->removed() && o->tag() == "MainCamera")
            if (Camera* c = usable(o.get())) return c;
    return usable(scene.Find("Main Camera"));
}

}  // namespace platform
