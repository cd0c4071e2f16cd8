#include "app/autoplayer.h"

#include <cmath>

#include "flow/game_manager.h"
#include "flow/game_over.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "player/button.h"
#include "player/player.h"

namespace skyswing {

using platform::Vec2;

void Autoplayer::Start() {
    player_ = scene().FindObjectOfType<Player>();
    manager_ = scene().FindObjectOfType<GameManager>();
    button_ = scene().FindObjectOfType<Button>(true);
    gameOver_ = scene().FindObjectOfType<GameOver>();
    if (auto* start = scene().Find("StartButton")) start_ = start->GetComponent<platform::UIButton>();
}

void Autoplayer::Click(platform::UIButton* control) {
    if (control && control->interactable && control->onClick) control->onClick();
}

void Autoplayer::Press() {
    if (pressed_ || !button_ || !button_->IsActiveAndEnabled()) return;
    pressed_ = true;
    button_->ButtonDown();
}

void Autoplayer::Release() {
    if (!pressed_ || !button_) return;
    pressed_ = false;
    button_->ButtonUp();
}

bool Autoplayer::FloorBelow(Vec2 from, float depth) const {
    auto hit = scene().physics().Raycast(from, {0, -1}, depth, player_->mask);
    return hit && hit.collider->gameObject().CompareTag("Floor");
}

// Where the runner's way ahead stops being rooftop: a gap, a drop or an obstacle. Looks a
// little ahead at the running height; 1e9 when the way is clear that far.
float Autoplayer::ClearRunAhead(float lookahead) const {
    const Player& p = *player_;
    const Vec2 pos = p.transform().position().XY();
    for (float d = 1; d <= lookahead; d += 1) {
        const Vec2 probe{pos.x + d, pos.y + 0.5f};
        auto down = scene().physics().Raycast(probe, {0, -1}, 2.5f, p.mask);
        if (!down || !down.collider->gameObject().CompareTag("Floor")) return d;
    }
    auto ahead = scene().physics().Raycast(pos, {1, 0}, lookahead, p.mask);
    if (ahead && !ahead.collider->gameObject().CompareTag("Floor")) return ahead.distance;
    return 1e9f;
}

// Swinging: hold through the low point and let go when climbing steeply, to fly on. Running:
// keep running while the rooftop goes on, and reach for an anchor when a gap or an obstacle
// comes up. Airborne: catch any anchor ahead and above.
bool Autoplayer::WantsHold() const {
    const Player& p = *player_;
    const Vec2 pos = p.transform().position().XY();
    const Vec2 vel = p.rB ? p.rB->velocity() : Vec2{};
    if (p.ropeActive) {
        const bool past = pos.x > p.target.x + 1;
        const float climb = std::atan2(vel.y, std::max(vel.x, 0.01f)) * platform::kRadToDeg;
        return !(past && vel.y > 0 && climb > releaseClimb);
    }
    if (releasedAt_ >= 0 && time().time - releasedAt_ < 0.25 && vel.y > 0) return false;  // fly a moment
    const float dx = p.target.x - pos.x;
    const bool anchorAhead = !IsZero(p.target) && dx > 1.5f && dx < p.ropeRange && p.target.y > pos.y + 3;
    if (!anchorAhead) return false;
    if (!p.onFloor) return true;
    // The hold takes a fifth of a second to count; start it that far ahead of the edge.
    return ClearRunAhead(std::max(6.0f, vel.x * 0.45f)) < 1e9f;
}

void Autoplayer::Update() {
    if (!player_ || !manager_) return;
    if (!manager_->gameStarted) {
        if (!startClicked_ && start_ && start_->IsActiveAndEnabled()) {
            startClicked_ = true;
            Click(start_.Get());
        }
        return;
    }
    if (gameOver_ && gameOver_->restartButton && gameOver_->restartButton->gameObject().activeInHierarchy()) {
        Release();
        if (gameOverSince_ < 0) gameOverSince_ = time().realtimeSinceStartup;
        if (time().realtimeSinceStartup - gameOverSince_ >= restartDelay) {
            gameOverSince_ = -1;
            Click(gameOver_->restartButton.Get());
        }
        return;
    }
    if (!player_->playerAlive) return;

    if (tapFrames_ > 0) {
        // A tap must span a physics step to be measured as short; two frames always do.
        if (--tapFrames_ == 0) Release();
        return;
    }
    const Player& p = *player_;
    const bool wasSwinging = p.ropeActive;
    const Vec2 pos = p.transform().position().XY();
    const Vec2 vel = p.rB ? p.rB->velocity() : Vec2{};
    // A flip in the air when the landing ahead is missing: the hop buys distance and points.
    if (!p.onFloor && !p.ropeActive && p.canJump && vel.y < -8 && !pressed_ &&
        !FloorBelow({pos.x + vel.x * 0.35f, pos.y}, 30)) {
        Press();
        tapFrames_ = 2;
        return;
    }
    if (WantsHold()) {
        Press();
    } else {
        Release();
        if (wasSwinging) releasedAt_ = static_cast<float>(time().time);
    }
}

}  // namespace skyswing
