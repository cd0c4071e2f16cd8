#pragma once
// 2D physics on Box2D, wrapped so that nothing outside platform/physics includes Box2D.
// Units are world units; the wrapper scales them to Box2D's preferred metre range inside.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/handle.h"
#include "platform/scene/recycled_memory.h"

class b2World;
class b2Body;

namespace platform {

class Scene;
class Collider2D;
class Rigidbody2D;

struct RaycastHit2D {
    Collider2D* collider = nullptr;  // none when nothing was hit
    Vec2 point{};                    // (0, 0) when nothing was hit
    Vec2 normal{};
    float distance = 0;
    explicit operator bool() const { return collider != nullptr; }
};

struct Collision2D {
    Collider2D* collider = nullptr;       // the other collider
    Collider2D* otherCollider = nullptr;  // the receiver's own collider
    Vec2 point{};
    Vec2 normal{};
};

inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
[[nodiscard]] constexpr std::uint32_t LayerBit(int layer) { return 1u << static_cast<unsigned>(layer); }

class PhysicsWorld {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void SetGravity(Vec2 gravity);
    [[nodiscard]] Vec2 gravity() const;
    // Whether objects on these two layers collide (both ways). All pairs do by default.
    void SetLayerCollision(int a, int b, bool collide);
    [[nodiscard]] std::uint32_t LayerMask(int layer) const { return layerMasks_[static_cast<std::size_t>(layer)]; }

    // Closest collider on a layer in `mask` along the ray; triggers count too.
    [[nodiscard]] RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float length, std::uint32_t mask = kAllLayers);

    // What the broad phase holds around a batch of rays: the fixtures on the batch's layers whose
    // boxes overlap the box of the rays, in the order of the tree's walk, with those boxes. The
    // caller keeps it, so that casting allocates nothing in steady play; while the world is
    // unchanged, later batches inside the same box are cast against it without asking again.
    struct RayCandidates {
        struct Found {
            const void* proxy;
            float lowerX, lowerY, upperX, upperY;  // its box in the broad phase, in Box2D's units
        };
        std::vector<Found> found;
        // Keeps `f`, taking room at the first for several times the most a busy stretch of
        // rooftops puts in a box (17), so that a box busier than any before does not allocate
        // mid-run.
        void Keep(const Found& f) {
            if (found.empty()) found.reserve(64);
            found.push_back(f);
        }
        float lowerX = 0, lowerY = 0, upperX = -1, upperY = -1;  // the box gathered over, in Box2D's units
        std::uint32_t mask = 0;
        std::uint64_t revision = 0;  // the world's revision when gathered; 0 when never gathered
        // The last batch's directions by ray, with their unit vectors: a caller that casts the
        // same directions again (a fan, a column) skips making them anew.
        struct Heading {
            Vec2 direction{}, unit{};
            bool usable = false;  // false for a direction of no length
        };
        std::vector<Heading> headings;
    };

    // Raycasts in order, each into `hits` (as many as there are rays), with the same answers as
    // one Raycast a ray. One broad-phase query over the box of all the rays finds what any of
    // them can reach, so many short rays in one region cost little more than one query. With
    // `stopAtHit` the casting ends at the first ray that hits (the later hits are left empty).
    // Returns the index of the first ray that hit, or the number of rays.
    struct Ray {
        Vec2 origin{};
        Vec2 direction{};
        float length = 0;
    };
    std::size_t RaycastBatch(std::span<const Ray> rays, std::uint32_t mask, std::span<RaycastHit2D> hits,
                             bool stopAtHit, RayCandidates& candidates);
    // Gathers `candidates` over the box from `lower` to `upper` up front, for a caller that will
    // cast several batches inside it one after another (each depending on the one before).
    void GatherRayCandidates(Vec2 lower, Vec2 upper, std::uint32_t mask, RayCandidates& candidates);
    // Moves whenever the world may have changed for a query: a step, a body or collider added,
    // removed, switched on or off, or anything done to Box2D's world directly.
    [[nodiscard]] std::uint64_t revision() const { return revision_; }

    // Every collider on a layer in `mask` whose shape holds `point`; triggers count too.
    // Must not be called while the world steps.
    [[nodiscard]] std::vector<Collider2D*> OverlapPoint(Vec2 point, std::uint32_t mask = kAllLayers);
    // OverlapPoint for each of `points` in one broad-phase query: `found` gets a (point's index,
    // collider) pair for each, by point in order and each point's colliders in OverlapPoint's
    // order. `scratch` is the caller's, kept so that looking up allocates nothing in steady play.
    void OverlapPoints(std::span<const Vec2> points, std::uint32_t mask,
                       std::vector<std::pair<std::size_t, Collider2D*>>& found, std::vector<const void*>& scratch);

    // One physics step: follows moved transforms, steps Box2D, writes poses back.
    void Step(float dt);
    // Contact callbacks of the last step (begin, lasting, end), to both objects.
    void DispatchContacts();
    // Hands out contacts that ended outside a step (a collider switched off or removed), so the
    // other side hears of it before the removed object is gone.
    void DispatchEvents();

    // Wiring for the physics components.
    [[nodiscard]] b2World& world() {
        ++revision_;
        return *world_;
    }
    void AddBody(Rigidbody2D& body);
    void RemoveBody(Rigidbody2D& body);
    void AddCollider(Collider2D& collider);
    void RemoveCollider(Collider2D& collider);
    void ResolvePending();
    [[nodiscard]] std::size_t ColliderCount() const { return colliders_.size(); }

    struct ContactEvent;
    struct Listener;
    struct JointWatcher;
    struct BatchRays;

private:
    void Deliver(Collider2D& self, Collider2D& other, int phase, Vec2 point, Vec2 normal);

    Scene& scene_;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<Listener> listener_;
    std::unique_ptr<JointWatcher> jointWatcher_;
    std::unique_ptr<BatchRays> batchRays_;  // RaycastBatch's rays in Box2D's units, kept between calls
    std::uint32_t layerMasks_[32];
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Collider2D*> colliders_;
    recycled::Vector<Collider2D*> pending_;  // handed over whole to each resolve, so its memory is recycled
    std::uint64_t revision_ = 1;
};

// World units to Box2D metres.
inline constexpr float kPhysicsScale = 0.5f;

}  // namespace platform
