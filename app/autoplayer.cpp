#include "app/autoplayer.h"

#include <algorithm>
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

// A tap must span a physics step to be measured as short; two frames always do.
void Autoplayer::Tap() {
    Press();
    tapFrames_ = 2;
}

Vec2 Autoplayer::Feet() const {
    const Vec2 c = player_->transform().position().XY();
    return {c.x, c.y - 1.0f};
}

Vec2 Autoplayer::Velocity() const { return player_->rB ? player_->rB->velocity() : Vec2{}; }

// The velocity right after a flip: its one-step forces on top of the current motion.
Vec2 Autoplayer::FlipVelocity() const {
    const Player& p = *player_;
    const float mass = p.rB ? p.rB->mass : 1.0f;
    const float dt = time().fixedDeltaTime;
    return Velocity() + Vec2{20 * dt / mass, p.jumpForce * dt / mass};
}

Autoplayer::Landing Autoplayer::PredictFlight(Vec2 feet, Vec2 v, float horizon) const {
    const Vec2 g = scene().physics().gravity();
    constexpr float dt = 0.04f;
    Landing out;
    Vec2 p = feet;
    for (float t = 0; t < horizon; t += dt) {
        const Vec2 next = p + v * dt + g * (0.5f * dt * dt);
        v = v + g * dt;
        const Vec2 d = next - p;
        const float len = d.Length();
        if (len > 0) {
            // The front and the back of the feet both have to come down on the roof.
            for (float side : {0.45f, -0.45f}) {
                auto hit = scene().physics().Raycast({p.x + side, p.y}, d, len, player_->mask);
                if (!hit) continue;
                out.x = hit.point.x;
                out.seconds = t;
                out.safe = hit.collider->gameObject().CompareTag("Floor") && hit.normal.y > 0.5f;
                return out;
            }
        }
        p = next;
    }
    return out;  // nothing met within the horizon: a long fall, not a landing
}

bool Autoplayer::AnchorAhead() const {
    const Player& p = *player_;
    const Vec2 pos = p.transform().position().XY();
    const float dx = p.target.x - pos.x;
    return !IsZero(p.target) && dx > 1.5f && dx < p.ropeRange && p.target.y > pos.y + 3;
}

// How far the rooftop goes on at the running height before a gap or an obstacle; 1e9 when it
// is clear as far as `lookahead`.
float Autoplayer::ClearRunAhead(float lookahead) const {
    const Player& p = *player_;
    const Vec2 pos = p.transform().position().XY();
    for (float d = 1; d <= lookahead; d += 1) {
        auto down = scene().physics().Raycast({pos.x + d, pos.y + 0.5f}, {0, -1}, 2.5f, p.mask);
        if (!down || !down.collider->gameObject().CompareTag("Floor")) return d;
    }
    for (float y : {-0.8f, 0.0f, 0.8f}) {
        auto ahead = scene().physics().Raycast({pos.x, pos.y + y}, {1, 0}, lookahead, p.mask);
        if (ahead && !ahead.collider->gameObject().CompareTag("Floor")) return ahead.distance;
    }
    return 1e9f;
}

void Autoplayer::PlayRun() {
    const Player& p = *player_;
    const Vec2 vel = Velocity();
    const Vec2 pos = p.transform().position().XY();
    if (p.ropeActive) {
        // Let go once past the anchor and climbing, when the flight from here lands on a roof.
        const bool past = pos.x > p.target.x;
        // Hanging back and forth helps nobody: a swing that turns back is let go.
        if ((past && vel.y > 0 && PredictFlight(Feet(), vel).safe) || vel.x < 0) Release();
        else Press();
        return;
    }
    if (p.onFloor) {
        const float reach = std::max(5.0f, vel.x * 0.35f + 2);
        if (AnchorAhead() && ClearRunAhead(reach) < 1e9f) Press();
        else Release();
        return;
    }
    // In the air: a flight that ends badly needs the rope or a flip; a good one earns a flip
    // for points when the hop still lands well.
    const Landing landing = PredictFlight(Feet(), vel);
    if (!landing.safe) {
        if (AnchorAhead()) {
            Press();
            return;
        }
        if (pressed_) {
            Release();
            return;
        }
        if (p.canJump && PredictFlight(Feet(), FlipVelocity()).safe) Tap();
        else if (p.canJump && vel.y < -5) Tap();
        return;
    }
    if (pressed_) {
        Release();
        return;
    }
    if (p.canJump && vel.y < 0 && landing.seconds > 0.35f && PredictFlight(Feet(), FlipVelocity()).safe) Tap();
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
        if (--tapFrames_ == 0) Release();
        return;
    }
    PlayRun();
}

}  // namespace skyswing
