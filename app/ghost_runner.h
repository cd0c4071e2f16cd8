#pragma once
// The ghost of your best run on a seed. While a run is on, the runner's drawn pose is taken
// after every physics step; when the run ends with a better score than the ghost kept for its
// course, it becomes the seed's ghost in the data folder's replays/ (written whole on the worker
// thread). The next run on that course is followed by a translucent runner, by run time, that
// fades out where its run ended. It reads the game and moves only its own figure, so it changes
// no result.
#include <array>
#include <optional>
#include <string>

#include "flow/ghost_track.h"
#include "platform/core/math.h"
#include "platform/render/line_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

namespace platform {
class Animator;
class Rigidbody2D;
class Scene;
}  // namespace platform

namespace skyswing {

class CharacterRig;
class Player;

class GhostRunner : public platform::Component {
public:
    float alpha = 0.5f;         // the ghost at its most visible
    float fadeSeconds = 0.4f;   // fading in at the start, out where its run ended or yours did
    platform::Handle<platform::GameObject> figure;  // shown while the ghost is
    platform::Handle<CharacterRig> rig;             // posed by this component, not by an animator
    std::array<platform::Handle<platform::SpriteRenderer>, 14> parts;
    std::array<platform::Color, 14> partColors{};   // each part's colour at full visibility
    platform::Handle<platform::LineRenderer> rope;  // drawn while the ghost's run was on the rope
    platform::Color ropeColor{};                    // at full visibility

    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    // Quitting mid-run settles the run: a best run cut off by the quit is kept too.
    void OnApplicationQuit() override;

    // The ghost followed in this run, or null when this run has none.
    [[nodiscard]] const GhostTrack* following() const { return following_ ? &*kept_ : nullptr; }
    // How much of the ghost shows now, 0 (hidden) to 1.
    [[nodiscard]] float visibility() const { return visibility_; }

private:
    void CloseSettledRun();
    void BeginRun();
    void TakePose();
    void Keep(int score);
    [[nodiscard]] float Visibility(double runTime);
    void Show(float visibility, double runTime);

    platform::Handle<Player> player_;
    platform::Handle<platform::Rigidbody2D> body_;
    platform::Handle<platform::Animator> animator_;
    platform::Vec2 hand_{};  // where the rope leaves the runner, on the runner
    std::uint64_t seed_ = 0;          // the seed whose course is played
    std::optional<GhostTrack> kept_;  // that seed's ghost, as read or as last kept
    GhostTrack taking_;               // the run on now
    bool takingRun_ = false;
    double takingStart_ = 0;
    int settledSeen_ = 0;
    std::optional<std::uint64_t> openingCourse_;  // the course of the first run on the seed
    bool following_ = false;
    float afterDeath_ = 1;  // fades the ghost once your runner is down
    float visibility_ = -1;
};

// The ghosts of this many seeds are kept, those played last.
inline constexpr std::size_t kKeptGhosts = 50;

// The seed's ghost file in the data folder.
[[nodiscard]] std::string GhostPath(std::uint64_t seed);
// Adds the ghost to the scene: a figure like the runner's, tinted and translucent, hidden until
// a run on a course with a kept ghost begins.
GhostRunner& AddGhost(platform::Scene& scene);

}  // namespace skyswing
