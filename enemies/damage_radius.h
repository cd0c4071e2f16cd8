#pragma once
// The character's reach for kills: a trigger child of the character that grows with speed
// (scale max(speed / 50, 1)). A drone entering it before it chases is destroyed and scored.
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "player/player.h"

namespace skyswing {

class GameManager;
class AnalyticsScript;

class DamageRadius : public platform::Component {
public:
    platform::Handle<platform::GameObject> player;  // the character; the single instance's if unset
    platform::Handle<GameManager> manager;          // taken at each kill
    platform::Handle<AnalyticsScript> analytics;
    float vel = 0;  // the character's speed at the last physics step

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(platform::Collider2D& other) override;

private:
    PlayerOnObject runner_;
};

}  // namespace skyswing
