#pragma once
// The player character: its state flags and tuning, the physics step that runs, swings, reels
// and counts, the anchor search and swing operations, its contacts, death and reset.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/core/math.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_components.h"
#include "player/surroundings.h"

namespace skyswing {

class GameManager;
class Rope;
class AnalyticsScript;

struct Ray2D {
    platform::Vec2 origin{};
    platform::Vec2 direction{};
};

class Player : public platform::Component {
public:
    static Player* Instance;

    float _velocity = 0;
    float maxWalkVelocity = 60;
    int currentSection = 0;
    float walkforce = 7;
    float swingforce = 10;
    float jumpForce = 1000;
    int minShootAngle = 45;
    int maxShootAngle = 90;
    float maxSwingAngle = 160;
    float lerpSpeed = 1;
    float ropeRange = 20;
    bool playerAlive = false;
    bool onFloor = false;
    bool floorOnce = false;
    bool canJump = false;
    bool ropeActive = false;
    bool buttonDown = false;
    bool buttonHeld = false;
    bool forceRender = false;
    bool checkingStuck = false;
    platform::Handle<platform::GameObject> hook;
    platform::Handle<platform::GameObject> environment;
    platform::Handle<platform::GameObject> gameOverObject;
    platform::Handle<platform::GameObject> backgroundParent;
    platform::Handle<platform::Text> swingScoreText_Purple, swingScoreText_Green, swingScoreText_Pink, swingScoreText_White;
    platform::Handle<platform::GameObject> buttonObject;
    platform::Handle<GameManager> manager;
    platform::Handle<AnalyticsScript> analytics;
    platform::Handle<platform::GameObject> cam;
    platform::Handle<platform::GameObject> droneInstances, coinInstances;
    Ray2D ray;
    platform::RaycastHit2D hit;
    Ray2D feetRay;
    platform::RaycastHit2D feetHit;
    platform::Handle<platform::Rigidbody2D> rB;
    platform::Handle<platform::Animator> anim;
    platform::Handle<Rope> rope;
    std::uint32_t mask = platform::kAllLayers;
    platform::Handle<platform::GameObject> swingPoint;
    platform::Vec2 target{};
    int swingScore = 0;
    std::vector<platform::Handle<platform::Collider2D>> _touchingColliders;

    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    // Quitting mid-run keeps what the run earned.
    void OnApplicationQuit() override;

    // Anchor search and swing.
    void SearchForTarget();
    // What lies around the runner, gathered by the camera once a frame, and the box the next
    // step's anchor search and feet ray reach from `pos` (in world units), for it to gather over.
    [[nodiscard]] Surroundings& surroundings() { return surroundings_; }
    void NextStepReach(platform::Vec2 pos, platform::Vec2& lower, platform::Vec2& upper);
    void Swing();
    void StopSwinging();
    void Tap();

    // Contacts, death and reset.
    void OnTriggerEnter(platform::Collider2D& other) override;
    void OnTriggerStay(platform::Collider2D& other) override;
    void OnCollisionEnter(const platform::Collision2D& collision) override;
    void OnCollisionStay(const platform::Collision2D& collision) override;
    void OnCollisionExit(const platform::Collision2D& collision) override;
    platform::Routine CheckIfStuck();
    platform::Routine DeathCoroutine();
    void ResetPlayer();
    // Banks the swing points still pending and runs the end-of-run bookkeeping, once per run:
    // a run is settled by its death, its restart from the pause panel or the quit.
    void SettleRun();
    // The run now on: whether its first physics step came, at what game time, and how many runs
    // this character has settled so far (a run's settling counts it).
    [[nodiscard]] bool RunBegun() const { return runBegun_; }
    [[nodiscard]] double RunStartedAt() const { return runStartedAt_; }
    [[nodiscard]] int RunsSettled() const { return runsSettled_; }

    // What happened in the session, for its summary: how often each run-changing event came,
    // and how each run ended.
    struct Death {
        std::string cause;  // "wall", "ground" or "stuck"
        float x = 0;
        int section = 0;
        int score = 0;  // the run's score, its pending swing points included
        bool newBest = false;
        float seconds = 0;  // the run's length in game time
    };
    struct Counters {
        int swings = 0;
        int flips = 0;
        int landings = 0;
        std::vector<Death> deaths;
    };
    [[nodiscard]] const Counters& counters() const { return counters_; }

private:
    void Rotate(float dir);
    void Jump(float force);
    void FloorStep(float speedAtStart);
    void SwingStep();
    void FallStep();
    void StartStuckCheckIfSlow();
    void SetSwingLabels(bool enabled);
    void Triggers(std::initializer_list<const char*> reset, const char* set);
    [[nodiscard]] platform::Vec2 Position() const;
    [[nodiscard]] float Speed() const;
    void AddForce(platform::Vec2 f);
    // Ends the run once: settles it and notes how it ended.
    void EndRun(const std::string& cause);
    // Ends the run and starts the death routine, once per run.
    void Die(const std::string& cause);

    Counters counters_;
    // The sweep's rays for the angles they were made for, and its scratch space.
    int sweepFrom_ = 0, sweepTo_ = 0;
    std::vector<platform::PhysicsWorld::Ray> sweepRays_, sweepUp_;  // from the highest angle down; from the lowest up
    std::vector<platform::RaycastHit2D> sweepHits_, sweepUpHits_;
    platform::PhysicsWorld::RayCandidates sweepCandidates_, feetCandidates_;
    Surroundings surroundings_;
    static constexpr float kFeetReach = 2.4f;
    platform::Vec2 sweepLow_{}, sweepHigh_{};  // the corners of the box of the sweep's directions and (0, 0)
    // Makes the sweep's rays anew when its angles changed; false when it has none.
    bool PrepareSweep();
    void SweepBox(platform::Vec2 pos, platform::Vec2& lower, platform::Vec2& upper) const;
    void FeetBox(platform::Vec2 pos, platform::Vec2& lower, platform::Vec2& upper) const;
    // The candidates over a box: picked out of the surroundings while they hold it, else gathered.
    void CandidatesWithin(platform::Vec2 lower, platform::Vec2 upper, platform::PhysicsWorld::RayCandidates& into);
    // The candidates' boxes around the runner, grown by room to spare for rounding, in world
    // units and from the runner's position: a box's centre and half its size.
    struct NearBox {
        platform::Vec2 centre, half;
    };
    std::vector<NearBox> nearBoxes_;
    void MeasureNearBoxes(platform::Vec2 pos, float slack);
    // Whether the sweep's ray `i` (from the lowest up) may meet something gathered: false only
    // where it surely passes every near box by.
    [[nodiscard]] bool SweepRayMayMeet(std::size_t i) const;
    bool runBegun_ = false;
    bool runEnded_ = false;
    bool runSettled_ = false;
    bool dying_ = false;
    bool landedThisRun_ = false;
    double runStartedAt_ = 0;
    int runsSettled_ = 0;
    // The run's own routines; a restart stops them so nothing of one run judges the next.
    int stuckCheck_ = 0;
    int deathRoutine_ = 0;
    // The fastest the runner went since the pending stuck check began: a runner that picked up
    // speed in between (a clipped ledge, a bounce) was moving, not stuck.
    float fastestSinceStuckCheck_ = 0;
};

// The Player on an object, remembered between calls: for components that read the runner every
// frame, where a GetComponent would cast every component of the runner's object each time.
class PlayerOnObject {
public:
    [[nodiscard]] Player* Of(const platform::GameObject& object) {
        if (!found_ || &found_->gameObject() != &object) found_ = object.GetComponent<Player>();
        return found_.Get();
    }

private:
    platform::Handle<Player> found_;
};

// Whether a 2D vector counts as (0, 0), the "no anchor" value.
[[nodiscard]] inline bool IsZero(platform::Vec2 v) { return v.SqrLength() < 1e-10f; }

}  // namespace skyswing
