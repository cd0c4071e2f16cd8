#pragma once
// A drone waiting in a section. Its sight cone spots the character; the drone's animator then
// plays the spotting, and from "Drone_Turn" on the drone turns to the character and flies at it
// along its speed curve. Until it chases it can be killed; a chasing drone crashes into
// whatever it meets: the character (one multiplier step lost), a wall, a floor or a roof.
#include "platform/anim/animator.h"
#include "platform/anim/curve.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace skyswing {

class GameManager;
class AnalyticsScript;
class DestrucibleSprite;

class Drone : public platform::Component {
public:
    float speed = 50;              // chase speed before the curve's factor, units per second
    platform::Curve speedCurve;    // factor on `speed` by seconds since the chase began
    bool chasing = false;          // from the first chase frame on
    bool alive = false;            // true from start until destroyed or crashed
    platform::Handle<platform::GameObject> viewCone;
    platform::Handle<platform::Rigidbody2D> rb;
    platform::Handle<platform::Animator> anim;
    platform::Handle<platform::GameObject> player;
    float curveTime = 0;
    platform::Handle<GameManager> manager;
    platform::Handle<AnalyticsScript> analytics;
    platform::Handle<DestrucibleSprite> pieces;  // its own breakable look, taken at start
    bool spotted = false;

    void Start() override;
    // Nothing while not alive; otherwise the chase once the animator has turned the drone.
    void Update() override;
    void OnCollisionEnter(const platform::Collision2D& collision) override;
    void OnTriggerStay(platform::Collider2D& other) override;

    // Called by the sight cone when the character enters it.
    void SpotPlayer();
    // The kill: breaks the drone and scores a multiplier step and 10 points times it.
    void DestroyDrone();

private:
    void ChaseStep();
    void Crash();
};

}  // namespace skyswing
