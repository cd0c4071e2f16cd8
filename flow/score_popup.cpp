#include "flow/score_popup.h"

#include "flow/stacked_labels.h"

#include <algorithm>

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace skyswing {

void ScorePopup::UpdateText() {
    WriteStacked({whiteText.Get(), pinkText.Get(), greenText.Get()}, value);
    StartRoutine(RemoveLater());
}

platform::Routine ScorePopup::RemoveLater() {
    co_await platform::WaitSeconds{3};
    scene().Destroy(gameObject());
}

}  // namespace skyswing

namespace skyswing {

void PopupMotion::Start() {
    gameObject().ForEachComponentInChildren<platform::Text>([this](platform::Text& t) { labels_.emplace_back(&t); },
                                                           true);
}

void PopupMotion::Update() {
    // A session whose frames are never drawn has nothing for it to do: it leaves the walk for good.
    if (!time().framesDrawn) return platform::Component::Update();
    age_ += time().deltaTime;
    auto p = transform().position();
    transform().SetPosition({p.x, p.y + riseSpeed * time().deltaTime, p.z});
    const float alpha = std::clamp(1.5f - age_ / 2.0f, 0.0f, 1.0f);
    // Labels switched off keep their alpha, as a walk of the shown children would leave them.
    for (const auto& label : labels_)
        if (label && label->gameObject().activeInHierarchy()) label->color.a = alpha;
}

}  // namespace skyswing
