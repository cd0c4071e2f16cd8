#pragma once
// The city changes along a run: every `distancePerLook` of the distance score the backdrop's
// look (its sky and far skyline) fades into the next one, and a new run starts from the first.
// Looks not shown stay active but see-through, so their art is ready before they fade in.
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace skyswing {

class GameManager;
class Player;

class SkylineLooks : public platform::Component {
public:
    platform::Handle<GameManager> manager;
    platform::Handle<Player> player;
    // Each a group of backdrop layers; one shows at a time, the others are at alpha 0.
    std::vector<platform::Handle<platform::GameObject>> looks;
    int distancePerLook = 1500;
    float fadeSeconds = 2.5f;

    void Start() override;
    void Update() override;
    [[nodiscard]] int shown() const { return shown_; }

private:
    void Show(int look);
    void SetAlpha(int look, float alpha, int orderShift);

    int shown_ = 0;
    int incoming_ = -1;
    float faded_ = 0;
};

}  // namespace skyswing
