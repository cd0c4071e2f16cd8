#pragma once
// The built-in player. It plays through the operations a person uses (the hold button's press
// and release, the menu's start control and the restart control) and only reads the game:
// it looks ahead along the runner's flight the way a player eyes the next rooftop.
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/raycast_replay.h"
#include "platform/scene/component.h"
#include "platform/ui/ui_components.h"

namespace skyswing {

class Player;
class GameManager;
class Button;
class GameOver;

class Autoplayer : public platform::Component {
public:
    float restartDelay = 0.8f;         // real seconds on the game-over screen before restarting
    float attachWithin = 10;           // reach for anchors at most this far ahead from a roof
    float landingBeyondAnchor = 4;     // a release must fly at least this far past the anchor

    void Start() override;
    void Update() override;

    // Where a free flight from `feet` with `velocity` first meets the course.
    struct Landing {
        bool safe = false;  // on top of a rooftop, not into a wall, the street or a ceiling
        float x = 0;
        float seconds = 0;
    };
    [[nodiscard]] Landing PredictFlight(platform::Vec2 feet, platform::Vec2 velocity, float horizon = 2.5f) const;
    // Whether swinging from `anchor` on a rope of `length`, starting at `centre` with `velocity`,
    // reaches a point from which a release lands well beyond the anchor.
    [[nodiscard]] bool SwingReachesSafeRelease(platform::Vec2 anchor, float length, platform::Vec2 centre,
                                               platform::Vec2 velocity) const;

private:
    // A flight as predicted, and what it met: the same flight in an unchanged world meets the same.
    struct KnownFlight {
        std::uint64_t revision = 0;
        platform::Vec2 feet{}, velocity{};
        float horizon = 0;
        platform::RaycastHit2D hit;  // none when it met nothing
        float seconds = 0;
    };
    [[nodiscard]] Landing FlightLanding(platform::Vec2 feet, platform::Vec2 velocity, float horizon,
                                        platform::RaycastHit2D& hit) const;
    [[nodiscard]] static Landing LandingOn(const platform::RaycastHit2D& hit, float seconds);
    void Press();
    void Release();
    void Tap();
    void PlayRun();
    [[nodiscard]] bool AnchorAhead() const;
    [[nodiscard]] bool Blocked(platform::Vec2 from, platform::Vec2 to) const;
    [[nodiscard]] bool GoodLanding(const Landing& landing, float anchorX) const;
    [[nodiscard]] float ClearRunAhead(float lookahead) const;
    [[nodiscard]] platform::Vec2 Feet() const;
    [[nodiscard]] platform::Vec2 Velocity() const;
    [[nodiscard]] platform::Vec2 FlipVelocity() const;
    // Whether a flip now takes the runner through a drone it can break that its flight would miss.
    [[nodiscard]] bool FlipReachesDrone() const;
    void Click(platform::UIButton* control);

    platform::Handle<Player> player_;
    platform::Handle<GameManager> manager_;
    platform::Handle<Button> button_;
    platform::Handle<GameOver> gameOver_;
    platform::Handle<platform::UIButton> start_;
    bool pressed_ = false;
    bool startClicked_ = false;
    int tapFrames_ = 0;  // frames left in a quick tap
    double gameOverSince_ = -1;
    // Scratch space of the run ahead's roof probes, kept so that it allocates nothing in steady play.
    mutable std::vector<platform::PhysicsWorld::Ray> runRays_;
    mutable std::vector<platform::RaycastHit2D> runHits_;
    // What the flights can meet, gathered a stretch at a time; a flight asked again is known whole.
    mutable platform::RaycastReplay flights_;
    // The body's ray batches (the swing's and the run's) with their answers.
    mutable platform::RaycastReplay body_;
    // The last frame's flights in the order they were asked, and the place of the next in this frame's.
    mutable std::vector<KnownFlight> knownFlights_;
    mutable std::size_t nextFlight_ = 0;
};

}  // namespace skyswing
