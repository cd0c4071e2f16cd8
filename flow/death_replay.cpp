#include "flow/death_replay.h"

#include <algorithm>

#include "flow/game_over.h"
#include "flow/game_settings.h"
#include "platform/scene/scene.h"
#include "player/player.h"

namespace skyswing {
namespace {

// The mark closes in from this size to `kMarkSize` (world units) as the death comes.
constexpr float kMarkStartSize = 12, kMarkSize = 5;
// Light against the pink burst of the impact itself.
constexpr platform::Color kMarkColour{0.75f, 1, 1, 1};
// The cause is told over the last part of the replay: this share of it, fading in.
constexpr double kCauseShare = 0.3;

platform::WorldHistory::Settings HistorySettings() {
    platform::WorldHistory::Settings s;
    s.seconds = 4.5;  // a little more than is shown, so the first frame shown has one before it
    s.cameraFollowsTag = "Player";
    return s;
}

}  // namespace

DeathReplay::DeathReplay() : history_(std::make_unique<platform::WorldHistory>(HistorySettings())) {}
DeathReplay::~DeathReplay() = default;

void DeathReplay::OnLoad() {
    auto& mark = history_->view().CreateObject("ReplayMark");
    mark_ = &mark.AddComponent<platform::SpriteRenderer>();
    mark_->sprite = "ui/ring";
    mark_->sortingOrder = 90;
    mark_->color = kMarkColour;
    mark.SetActive(false);
    history_->Ignore(impactMark.Get());
    if (overlay) overlay->SetActive(false);
}

void DeathReplay::MarkDeath(platform::Vec3 at) {
    deathMarked_ = true;
    deathAt_ = at;
    deathGameTime_ = time().time;
}

void DeathReplay::Forget() {
    if (playing_) Skip();
    deathMarked_ = false;
}

double DeathReplay::deathTime() const { return history_->empty() ? deathGameTime_ : history_->lastTime(); }

double DeathReplay::ShownTime() const {
    return deathTime() - seconds + std::clamp(elapsed_ * speed, 0.0, seconds);
}

void DeathReplay::Play() {
    if (!deathMarked_ || playing_) return;
    playing_ = true;
    elapsed_ = 0;
    if (causeText) {
        Player::Death last;
        if (player && !player->counters().deaths.empty()) last = player->counters().deaths.back();
        causeText->text = CauseInWords(last.cause);
    }
    ShowScreen(true);
    UpdateLook();
}

void DeathReplay::Skip() {
    if (!playing_) return;
    playing_ = false;
    ShowScreen(false);
}

void DeathReplay::ShowScreen(bool replay) {
    if (replay) {
        partsWereActive_.clear();
        for (const auto& part : screenParts) {
            partsWereActive_.push_back(part && part->activeSelf());
            if (part) part->SetActive(false);
        }
    } else {
        for (std::size_t i = 0; i < screenParts.size() && i < partsWereActive_.size(); ++i)
            if (screenParts[i]) screenParts[i]->SetActive(partsWereActive_[i]);
    }
    if (overlay) overlay->SetActive(replay);
}

void DeathReplay::Update() {
    if (!playing_) return;
    elapsed_ += time().realDeltaTime;
    if (elapsed_ >= Duration()) {
        Skip();
        return;
    }
    UpdateLook();
}

void DeathReplay::UpdateLook() {
    const double shown = std::clamp(elapsed_ * speed / seconds, 0.0, 1.0);
    if (progress) progress->sizeDelta.x = progressWidth * static_cast<float>(shown);
    if (causeText) causeText->color.a = static_cast<float>(std::clamp((shown - (1 - kCauseShare)) / kCauseShare, 0.0, 1.0));
}

const platform::Scene* DeathReplay::BeforeDraw(float alpha) {
    if (!playing_) {
        // While alive every frame is kept; the one drawn just after the death is the last.
        if (!deathMarked_) {
            if (sealed_) history_->Clear();
            sealed_ = false;
            history_->Capture(scene(), alpha);
        } else if (!sealed_) {
            history_->Capture(scene(), alpha, true);
            sealed_ = true;
        }
        return nullptr;
    }
    const double t = ShownTime();
    history_->Show(t);
    const double lead = std::clamp((t - (deathTime() - markLead)) / markLead, 0.0, 1.0);
    mark_->gameObject().SetActive(lead > 0);
    mark_->transform().SetPosition(deathAt_);
    const auto closing = static_cast<float>(lead);
    // Reduced motion: the mark fades in where it stands instead of closing in.
    const float size = GameSettings::Current().reducedMotion ? kMarkSize : kMarkStartSize + (kMarkSize - kMarkStartSize) * closing * (2 - closing);
    mark_->size = {size, size};
    mark_->color.a = closing;
    return &history_->view();
}

}  // namespace skyswing
