#pragma once
// Keeps the camera beside the character, shifted ahead as the view widens, never below a floor.
#include "platform/core/math.h"
#include "platform/render/camera.h"
#include "platform/scene/component.h"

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

    void Start() override;
    void Update() override;
};

// Keeps a ground strip directly under the character at a fixed height.
class MovingGround : public platform::Component {
public:
    platform::Handle<platform::GameObject> player;
    float groundHeight = 0;

    void Start() override;
    void Update() override;
};

}  // namespace skyswing
