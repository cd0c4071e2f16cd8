#pragma once
// A backdrop layer that follows the camera by its own fraction of the camera's movement and,
// when the camera is a whole texture away from it, jumps back beside the camera, so one tiling
// sprite covers an endless course. It stands still in a session whose frames are never drawn.
#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace skyswing {

class ParallaxScrolling : public platform::Component {
public:
    // The fraction of the camera's movement the layer follows, per axis (1: moves with the
    // camera; 0: fixed in the world).
    platform::Vec2 _parallaxMultiplier{};
    bool infiniteHorizontal = false;
    bool infiniteVertical = false;
    platform::Handle<platform::GameObject> _cameraTransform;
    platform::Vec3 _lastCameraPosition{};
    bool cameraInitialised = false;
    float textureUnitSizeX = 0;
    float textureUnitSizeY = 0;

    // Schedules CameraSetup for later in the frame and measures the layer's sprite.
    void Start() override;
    // Takes the main camera and where it is now; the layer moves from the next late update on.
    void CameraSetup();
    // After the camera has been placed for the frame.
    void LateUpdate() override;
};

}  // namespace skyswing
