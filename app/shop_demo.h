#pragma once
// A scripted shop visit, for demos and checks. The autoplayer plays until a run ends with coins
// enough for a body outfit; then the shop is opened from the game-over screen, the body
// carousel stepped to the dearest outfit the coins buy, that box bought, and the next run
// started wearing it. Every action goes through the controls a player uses.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/scene/component.h"

namespace skyswing {

class CustomisationBox;

class ShopDemo : public platform::Component {
public:
    float actionDelay = 0.4f;  // real seconds between the visit's steps, so a window shows them
    float visitWith = 10;      // the coins to save up before the visit: the cheapest body outfit
    // Called once the purchase shows, and once the next run is under way (screenshots).
    std::function<void()> onBought, onNextRun;

    void Update() override;
    // What the visit did: the outfit, its price, the balance before and after, and whether the
    // next run wore it.
    [[nodiscard]] nlohmann::json Summary() const;

private:
    enum class Phase { Playing, Stepping, Buying, Leaving, Running, Done };
    [[nodiscard]] bool Due();
    void ChooseTarget();
    void Finish(const char* why);

    Phase phase_ = Phase::Playing;
    double nextAction_ = 0;
    platform::Handle<CustomisationBox> target_;
    std::string label_;
    float price_ = 0, before_ = 0, after_ = 0;
    bool worn_ = false;
    std::string stopped_;
};

}  // namespace skyswing
