#pragma once
// A coin lying in a section. Touching it sends it flying to the HUD's coin counter; it banks
// itself into the wallet when it arrives, plays its "Collect" animation and goes.
#include "platform/anim/animator.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace skyswing {

class Coin : public platform::Component {
public:
    // Flight speed towards the counter, world units per physics step.
    static constexpr float kFlightStep = 1;
    static constexpr float kCollectSeconds = 0.7f;

    // True from the touch until the coin reaches the counter and is banked.
    bool collected = false;
    // The coin counter on the HUD, taken from the wallet when the coin loads.
    platform::Handle<platform::GameObject> coinUI;

    void OnLoad() override;
    void FixedUpdate() override;
    // Starts the collection. A coin is collected once: touching it again, while it flies or
    // while it plays its collect animation at the counter, changes nothing.
    void Destruct();

private:
    platform::Routine Destroy();

    platform::Handle<platform::Animator> anim;
    bool touched_ = false;
};

}  // namespace skyswing
