#include "app/autoplayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "flow/game_manager.h"
#include "flow/game_over.h"
#include "flow/game_settings.h"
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
    // Through the hold control, as a finger presses it (and as a session records it).
    if (auto* hold = button_->gameObject().GetComponent<platform::UIButton>(); hold && hold->onPointerDown)
        hold->onPointerDown();
}

void Autoplayer::Release() {
    if (!pressed_ || !button_) return;
    pressed_ = false;
    auto* hold = button_->gameObject().GetComponent<platform::UIButton>();
    if (!hold) return;
    // With tap-to-hold a second tap lets go.
    auto& up = GameSettings::Current().tapToHold ? hold->onPointerDown : hold->onPointerUp;
    if (up) up();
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

namespace {

// The box of a free flight's path from `feet` with `v` under `g`, between two times: the path is
// a parabola, so its box is known without stepping along it.
void FlightBox(Vec2 feet, Vec2 v, Vec2 g, float from, float to, Vec2& lower, Vec2& upper) {
    const auto at = [&](float t) { return feet + v * t + g * (0.5f * t * t); };
    const Vec2 a = at(from), b = at(to);
    lower = {std::min(a.x, b.x), std::min(a.y, b.y)};
    upper = {std::max(a.x, b.x), std::max(a.y, b.y)};
    if (g.y != 0) {
        const float apex = -v.y / g.y;
        if (apex > from && apex < to) {
            const float y = at(apex).y;
            lower.y = std::min(lower.y, y);
            upper.y = std::max(upper.y, y);
        }
    }
}

}  // namespace

Autoplayer::Landing Autoplayer::LandingOn(const platform::RaycastHit2D& hit, float seconds) {
    Landing out;
    out.x = hit.point.x;
    out.seconds = seconds;
    out.safe = hit.collider->gameObject().CompareTag("Floor") && hit.normal.y > 0.5f;
    return out;
}

// A frame without a physics step asks much the same flights as the last, in the same order: a
// flight asked again, bit for bit, of an unchanged world lands where it landed.
Autoplayer::Landing Autoplayer::PredictFlight(Vec2 feet, Vec2 v, float horizon) const {
    auto& physics = scene().physics();
    physics.ResolvePending();
    if (nextFlight_ == knownFlights_.size()) knownFlights_.emplace_back();
    KnownFlight& known = knownFlights_[nextFlight_++];
    const auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    if (known.revision == physics.revision() && same(known.feet, feet) && same(known.velocity, v) &&
        same(known.horizon, horizon))
        return known.hit ? LandingOn(known.hit, known.seconds) : Landing{};
    known.feet = feet;
    known.velocity = v;
    known.horizon = horizon;
    const Landing out = FlightLanding(feet, v, horizon, known.hit);
    known.seconds = out.seconds;
    known.revision = physics.revision();
    return out;
}

Autoplayer::Landing Autoplayer::FlightLanding(Vec2 feet, Vec2 v, float horizon, platform::RaycastHit2D& met) const {
    auto& physics = scene().physics();
    const Vec2 g = physics.gravity();
    const std::uint32_t mask = player_->mask;
    constexpr float dt = 0.04f;
    constexpr float kFootSide = 0.45f;
    // What a stretch of the flight can meet is gathered at once over the box of its path, with
    // room for the feet and the stepping's rounding.
    constexpr int kStepsAGather = 24;
    constexpr float kRoom = 0.6f;
    // The steps are laid out a few at a time: when nothing lies across all of them, none is cast.
    constexpr int kStepsAGroup = 4;
    static_assert(kStepsAGather % kStepsAGroup == 0, "a group lies inside one gather");
    struct Step {
        Vec2 from, d;
        float len, t;
        Vec2 lower, upper;  // from foot to foot and from here to the next step, with the slack of casting
    };
    std::array<Step, kStepsAGroup> group;
    Vec2 lower, upper;
    Vec2 p = feet;
    const Vec2 startV = v;
    float t = 0;
    for (int step = 0; t < horizon;) {
        if (step % kStepsAGather == 0) {
            FlightBox(feet, startV, g, t, std::min(t + kStepsAGather * dt, horizon) + dt, lower, upper);
            lower = {lower.x - kRoom, lower.y - kRoom};
            upper = {upper.x + kRoom, upper.y + kRoom};
            flights_.GatherWithin(physics, lower, upper, mask);
        }
        std::size_t steps = 0;
        Vec2 groupLower{p}, groupUpper{p};
        for (; steps < group.size() && t < horizon; ++steps, ++step, t += dt) {
            const Vec2 next = p + v * dt + g * (0.5f * dt * dt);
            v = v + g * dt;
            const Vec2 d = next - p;
            const float len = d.Length();
            const float room = platform::RaycastReplay::Slack(p, len);
            const Vec2 stepLower{std::min(p.x, next.x) - kFootSide - room, std::min(p.y, next.y) - room};
            const Vec2 stepUpper{std::max(p.x, next.x) + kFootSide + room, std::max(p.y, next.y) + room};
            group[steps] = {p, d, len, t, stepLower, stepUpper};
            groupLower = {std::min(groupLower.x, stepLower.x), std::min(groupLower.y, stepLower.y)};
            groupUpper = {std::max(groupUpper.x, stepUpper.x), std::max(groupUpper.y, stepUpper.y)};
            p = next;
        }
        if (flights_.Clear(physics, groupLower, groupUpper, mask)) continue;
        for (std::size_t k = 0; k < steps; ++k) {
            const Step& s = group[k];
            if (!(s.len > 0) || flights_.Clear(physics, s.lower, s.upper, mask)) continue;
            // The front and the back of the feet both have to come down on the roof.
            const std::array<platform::PhysicsWorld::Ray, 2> soles{
                {{{s.from.x + kFootSide, s.from.y}, s.d, s.len}, {{s.from.x - kFootSide, s.from.y}, s.d, s.len}}};
            std::array<platform::RaycastHit2D, 2> hits;
            const std::size_t first = flights_.CastOnce(physics, soles, mask, hits, true);
            if (first < soles.size()) {
                met = hits[first];
                return LandingOn(met, s.t);
            }
        }
    }
    met = {};
    return {};  // nothing met within the horizon: a long fall, not a landing
}

bool Autoplayer::GoodLanding(const Landing& landing, float anchorX) const {
    return landing.safe && landing.x > anchorX + landingBeyondAnchor;
}

// Whether the runner's body, moving from `from` to `to` (centres), runs into the course.
bool Autoplayer::Blocked(Vec2 from, Vec2 to) const {
    const Vec2 d = to - from;
    const float len = d.Length();
    if (len <= 0) return false;
    auto& physics = scene().physics();
    constexpr float kHead = 0.9f;
    // Nothing across the way from feet to head: no ray of it can hit.
    const float room = platform::RaycastReplay::Slack(from, len);
    const Vec2 lower{std::min(from.x, to.x) - room, std::min(from.y, to.y) - kHead - room};
    const Vec2 upper{std::max(from.x, to.x) + room, std::max(from.y, to.y) + kHead + room};
    if (body_.Clear(physics, lower, upper, player_->mask)) return false;
    // Feet, middle and head in one batch: the same answers as a ray at a time.
    const std::array<platform::PhysicsWorld::Ray, 3> body{{{{from.x, from.y - kHead}, d, len},
                                                          {{from.x, from.y + 0.0f}, d, len},
                                                          {{from.x, from.y + kHead}, d, len}}};
    std::array<platform::RaycastHit2D, 3> hits;
    body_.Cast(physics, body, player_->mask, hits, false);
    for (const auto& hit : hits)
        if (hit && !(hit.collider->gameObject().CompareTag("Floor") && hit.normal.y > 0.5f)) return true;
    return false;
}

// A rigid rope, gravity and the swing force along the runner's right axis, as the runner's
// physics step applies them, stepped at the physics rate.
bool Autoplayer::SwingReachesSafeRelease(Vec2 anchor, float length, Vec2 pos, Vec2 vel) const {
    const Player& p = *player_;
    const Vec2 g = scene().physics().gravity();
    const float dt = time().fixedDeltaTime;
    const float push = p.swingforce / (p.rB ? p.rB->mass : 1.0f);
    // The rope keeps the body within its length of the anchor: what the swing can run into is
    // gathered once.
    const float reach = length + 1;
    body_.GatherWithin(scene().physics(), {anchor.x - reach, anchor.y - reach}, {anchor.x + reach, anchor.y + reach},
                       p.mask);
    for (float t = 0; t < 1.6f; t += dt) {
        Vec2 r = pos - anchor;
        const float rl = r.Length();
        if (rl <= 0.01f) return false;
        const Vec2 n = r * (1 / rl);
        const Vec2 right{-n.y, n.x};  // up points at the anchor
        vel = vel + (g + right * push) * dt;
        Vec2 next = pos + vel * dt;
        r = next - anchor;
        if (r.Length() > length) next = anchor + r * (length / r.Length());
        const Vec2 radial = (next - anchor) * (1 / std::max((next - anchor).Length(), 0.01f));
        const float out = vel.x * radial.x + vel.y * radial.y;
        if (out > 0) vel = vel - radial * out;
        if (Blocked(pos, next)) return false;
        pos = next;
        const Vec2 toAnchor = anchor - pos;
        if (std::atan2(toAnchor.y, toAnchor.x) * platform::kRadToDeg > p.maxSwingAngle) break;
        if (t > 0.06f && GoodLanding(PredictFlight({pos.x, pos.y - 1}, vel), anchor.x)) return true;
    }
    return GoodLanding(PredictFlight({pos.x, pos.y - 1}, vel), anchor.x);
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
    auto& physics = scene().physics();
    // The roof under each metre ahead, then the way ahead at the feet, the middle and the head,
    // each set in one batch: a ray's answer does not depend on the others cast with it. What
    // both sets can meet is gathered once.
    const Vec2 lower{pos.x - 1, pos.y - 3}, upper{pos.x + lookahead + 1, pos.y + 2};
    runRays_.clear();
    for (float d = 1; d <= lookahead; d += 1) runRays_.push_back({{pos.x + d, pos.y + 0.5f}, {0, -1}, 2.5f});
    runHits_.resize(runRays_.size());
    body_.CastWithin(lower, upper, physics, runRays_, p.mask, runHits_, false);
    float d = 1;
    for (const auto& down : runHits_) {
        if (!down || !down.collider->gameObject().CompareTag("Floor")) return d;
        d += 1;
    }
    const std::array<platform::PhysicsWorld::Ray, 3> ahead{{{{pos.x, pos.y - 0.8f}, {1, 0}, lookahead},
                                                           {{pos.x, pos.y + 0.0f}, {1, 0}, lookahead},
                                                           {{pos.x, pos.y + 0.8f}, {1, 0}, lookahead}}};
    std::array<platform::RaycastHit2D, 3> hits;
    body_.CastWithin(lower, upper, physics, ahead, p.mask, hits, false);
    for (const auto& hit : hits)
        if (hit && !hit.collider->gameObject().CompareTag("Floor")) return hit.distance;
    return 1e9f;
}

void Autoplayer::PlayRun() {
    const Player& p = *player_;
    const Vec2 vel = Velocity();
    const Vec2 pos = p.transform().position().XY();
    if (p.ropeActive) {
        // Let go as soon as the flight from here lands well; hold on while the swing still
        // leads somewhere; give up on a swing that only leads into a wall.
        const Landing landing = PredictFlight(Feet(), vel);
        const bool past = pos.x > p.target.x;
        if (GoodLanding(landing, p.target.x) || (past && vel.y > 0 && landing.safe) || vel.x < 0) {
            Release();
            return;
        }
        const float length = std::max(platform::Distance(platform::Vec3(p.target), p.transform().position()), 1.0f);
        if (p.onFloor || SwingReachesSafeRelease(p.target, length, pos, vel)) Press();
        else Release();
        return;
    }
    if (p.onFloor) {
        const float reach = std::max(5.0f, vel.x * 0.35f + 2);
        if (AnchorAhead() && p.target.x - pos.x < attachWithin && ClearRunAhead(reach) < 1e9f) Press();
        else Release();
        return;
    }
    // In the air. A flight that lands well needs nothing (a flip for points, if the hop still
    // lands well). Otherwise reach for the anchor if swinging from it leads somewhere, or flip.
    const Landing landing = PredictFlight(Feet(), vel);
    if (landing.safe) {
        // Both reasons to flip ask the same question of the same world: it is asked once.
        int flipLands = -1;
        auto flipLandsWell = [&] {
            if (flipLands < 0) flipLands = PredictFlight(Feet(), FlipVelocity()).safe ? 1 : 0;
            return flipLands == 1;
        };
        if (pressed_) Release();
        else if (p.canJump && FlipReachesDrone() && flipLandsWell()) Tap();
        else if (p.canJump && vel.y < 0 && landing.seconds > 0.35f && flipLandsWell()) Tap();
        return;
    }
    if (AnchorAhead()) {
        // The press counts as a hold after a fifth of a second; judge the swing from there.
        const float lead = pressed_ ? 0.0f : 0.2f;
        const Vec2 g = scene().physics().gravity();
        const Vec2 later = pos + vel * lead + g * (0.5f * lead * lead);
        const Vec2 laterVel = vel + g * lead;
        const float length = platform::Distance(platform::Vec3(p.target), platform::Vec3(later));
        if (SwingReachesSafeRelease(p.target, length, later, laterVel)) {
            Press();
            return;
        }
    }
    if (pressed_) {
        Release();
        return;
    }
    if (p.canJump && (PredictFlight(Feet(), FlipVelocity()).safe || vel.y < -5)) Tap();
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
    // A frame without a physics step asks much the same as the last: those answers come back.
    body_.Rewind();
    nextFlight_ = 0;
    PlayRun();
}

}  // namespace skyswing
