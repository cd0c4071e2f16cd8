#include "world/parallax_scrolling.h"

#include <cmath>
#include <cstdio>

#include "flow/game_settings.h"
#include "platform/core/log.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"

namespace skyswing {

void ParallaxScrolling::Start() {
    Invoke([this] { CameraSetup(); }, 0);
    // The sprite's size in world units is its texture's size over its pixels per unit.
    if (auto* sprite = gameObject().GetComponent<platform::SpriteRenderer>()) {
        const platform::Vec3 scale = transform().localScale();
        // A mirrored layer has a negative scale; the absolute value keeps the size positive, as
        // the wrap checks require.
        textureUnitSizeX = sprite->size.x * std::abs(scale.x);
        textureUnitSizeY = sprite->size.y * std::abs(scale.y);
    }
}

void ParallaxScrolling::CameraSetup() {
    _cameraTransform = scene().FindWithTag("MainCamera");
    if (_cameraTransform) _lastCameraPosition = _cameraTransform->transform().position();
    cameraInitialised = true;
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(textureUnitSizeX));
    platform::Log::Info(text);
}

void ParallaxScrolling::LateUpdate() {
    // A session whose frames are never drawn has nothing for it to do: it leaves the walk for good.
    if (!time().framesDrawn) return platform::Component::LateUpdate();
    if (!cameraInitialised || !_cameraTransform) return;
    const platform::Vec3 camera = _cameraTransform->transform().position();
    const platform::Vec3 delta = camera - _lastCameraPosition;
    platform::Vec3 p = transform().position();
    // Reduced motion halves how far a layer lags the camera, so the city slides by more calmly.
    platform::Vec2 follow = _parallaxMultiplier;
    if (GameSettings::Current().reducedMotion) follow = {1 - (1 - follow.x) / 2, 1 - (1 - follow.y) / 2};
    p = p + platform::Vec3{delta.x * follow.x, delta.y * follow.y, 0};
    _lastCameraPosition = camera;
    if (infiniteHorizontal && textureUnitSizeX > 0 && std::abs(camera.x - p.x) >= textureUnitSizeX)
        p = {camera.x + std::fmod(camera.x - p.x, textureUnitSizeX), p.y, 0};
    if (infiniteVertical && textureUnitSizeY > 0 && std::abs(camera.y - p.y) >= textureUnitSizeY)
        p = {p.x, camera.y + std::fmod(camera.y - p.y, textureUnitSizeY), 0};
    transform().SetPosition(p);
}

}  // namespace skyswing
