/*
 * Draws one index per building layer from the scene's cosmetic random stream, then puts the chosen
 * sprites on the layers. A missing layer or an index outside its list leaves things as they are.
 */
#include "world/background_selector.h"

#include "platform/core/log.h"
#include "platform/scene/scene.h"

namespace skyswing {
namespace {

void Show(platform::SpriteRenderer* layer, const std::vector<std::string>& sprites, int index) {
    if (layer && index >= 0 && index < static_cast<int>(sprites.size())) layer->sprite = sprites[index];
}

}  // namespace

void randomBackgroundSelector::Reset() {
    platform::Log::Info("reset background");
    auto& random = scene().cosmeticRandom();
    const auto draw = [&](const std::vector<std::string>& list) {
        return random.Range(0, static_cast<int>(list.size()) - 1);
    };
    // Drawn even for a missing layer, so the stream advances alike.
    const int far = draw(buildingsFar);
    const int middle = draw(buildingsMiddle);
    const int close = draw(buildingsClose);
    Show(sRFar.Get(), buildingsFar, far);
    Show(sRMiddle.Get(), buildingsMiddle, middle);
    Show(sRClose.Get(), buildingsClose, close);
}

}  // namespace skyswing
