#pragma once
// The scene: owns every object, walks the components through the lifecycle, copies object
// templates, queues removals until the end of the frame and runs timed routines.
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/random.h"
#include "platform/scene/game_object.h"
#include "platform/scene/time.h"

namespace platform {

class PhysicsWorld;

// A named recipe for a tree of objects. Copies are made with Scene::Instantiate; each copy gets
// its own objects and components, built fresh by `build`, which returns the copy's root.
struct ObjectTemplate {
    std::string name;
    std::function<GameObject&(Scene&)> build;
};

class Scene {
public:
    explicit Scene(std::uint64_t seed = 1);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Creates an object. Before Load() nothing is called on it; after, its components' OnLoad
    // and OnEnable run as they are added. Under a parent that is being removed, the new object
    // is logged as an error and removed with it.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // Loads the scene: OnLoad for every component in creation order, then OnEnable.
    void Load();
    [[nodiscard]] bool loaded() const { return loaded_; }

    // Copies a template at a world position and rotation, optionally under a parent (keeping
    // that world pose). OnLoad and OnEnable run for the copy before this returns. If the build
    // throws, the exception passes on and the partial copy is removed at the end of the frame.
    GameObject& Instantiate(const ObjectTemplate& tmpl, Vec3 position = {}, Vec3 euler = {},
                            GameObject* parent = nullptr);
    // Removes an object and its children at the end of the frame. They get no more callbacks.
    void Destroy(GameObject& object);

    // Finds active objects only, in creation order.
    [[nodiscard]] GameObject* Find(const std::string& name) const;
    [[nodiscard]] GameObject* FindWithTag(const std::string& tag) const;
    [[nodiscard]] std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
    template <typename T>
    [[nodiscard]] T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& [c, t] : OfType<T>())
            if (Visible(*c, includeInactive)) return static_cast<T*>(t);
        return nullptr;
    }
    // Calls `visit(T&)` for each component FindObjectsOfType would list, without the list (for
    // every-frame code). `visit` must not add components.
    template <typename T, typename F>
    void ForEachObjectOfType(F&& visit, bool includeInactive = false) const {
        for (const auto& [c, t] : OfType<T>())
            if (Visible(*c, includeInactive)) visit(*static_cast<T*>(t));
    }
    template <typename T>
    [[nodiscard]] std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        ForEachObjectOfType<T>([&](T& t) { out.push_back(&t); }, includeInactive);
        return out;
    }
    [[nodiscard]] const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    // How many components were ever added: while it stands still, no new component is there to
    // find, so a search for new ones can be skipped.
    [[nodiscard]] std::uint64_t componentsAdded() const { return componentsAdded_; }

    // Stamps for Transform::ChainPoseStamp: each pose change takes the next.
    [[nodiscard]] std::uint64_t NextPoseStamp() { return ++poseStamps_; }

    // The followers whose transform chains changed revision since the last take, each once, in
    // no particular order; they are no longer queued. The list is valid until the next take.
    [[nodiscard]] std::span<PoseFollower*> TakeMovedFollowers();
    void FollowerMoved(PoseFollower& follower) {
        if (follower.queued) return;
        follower.queued = true;
        movedFollowers_.push_back(&follower);
    }
    // Takes a follower that goes away off the list.
    void ForgetFollower(PoseFollower& follower);

    [[nodiscard]] Time& time() { return time_; }
    [[nodiscard]] const Time& time() const { return time_; }
    [[nodiscard]] PhysicsWorld& physics() { return *physics_; }
    // Level draws (which section comes next, placements) stay apart from cosmetic draws
    // (pitch, bobbing, particles), so the same seed builds the same level whatever else drew.
    [[nodiscard]] Random& levelRandom() { return levelRandom_; }
    [[nodiscard]] Random& cosmeticRandom() { return cosmeticRandom_; }
    [[nodiscard]] std::uint64_t seed() const { return seed_; }
    // Puts both streams where a scene made with `seed` starts them: the level drawn from here on
    // is the one that seed builds. For switching courses between runs, never during one.
    void Reseed(std::uint64_t seed);

    // Frame phases, called by the FrameLoop in this order each frame.
    void RunStarts();
    void RunFixedStep();
    void RunUpdate();
    void RunRoutines();
    void RunLateUpdate();
    void EndFrame();
    void Quit();

    // Routine bookkeeping for Component.
    int AddRoutine(Component& owner, Routine routine);
    void StopRoutine(int id);
    void StopRoutinesOf(const Component& owner);
    [[nodiscard]] int RoutineCount() const;

private:
    friend class GameObject;
    friend class Component;
    struct RoutineEntry;

    bool Visible(const Component& c, bool includeInactive) const;
    // The components of one type, in creation order, each with its pointer as that type. Kept
    // per type and brought up to date as components come and go, so a search by type casts
    // each component once instead of on every search.
    struct TypeIndex {
        std::uint64_t seen = 0;  // componentsAdded_ when it last took in new components
        std::vector<std::pair<Component*, void*>> matches;
        void* (*cast)(Component*) = nullptr;
        // The component classes found not to be of this type: a new component of one of them
        // needs no cast (whether a class is one is the same for every object of it).
        // Kept by the address of the class's type_info: a class seen under two addresses is only cast again.
        std::unordered_set<const std::type_info*> strangers;
    };
    template <typename T>
    const std::vector<std::pair<Component*, void*>>& OfType() const {
        auto [it, added] = typeIndex_.try_emplace(std::type_index(typeid(T)));
        if (added) it->second.cast = [](Component* c) -> void* { return dynamic_cast<T*>(c); };
        CatchUp(it->second);
        return it->second.matches;
    }
    void CatchUp(TypeIndex& index) const;
    void Register(Component& c);
    // Keeps a component that was refused a place (its object is being removed) until the frame ends.
    void Refuse(std::unique_ptr<Component> c);
    void ReportFailure(const RoutineEntry& e) const;
    void LoadObjectTree(GameObject& root);
    void LoadComponent(Component& c);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void StartComponent(Component& c);
    void MarkRemoved(GameObject& o);
    template <typename F>
    void ForEachLive(F&& f);
    // The walks' lists, one bit each. A component found off (inactive, disabled or not loaded)
    // leaves a list until it is enabled again, so parked objects cost the frame nothing.
    static constexpr std::uint8_t kStarts = 1, kFixedUpdates = 2, kUpdates = 4, kLateUpdates = 8;
    std::vector<Component*>& ListOf(std::uint8_t walk);
    [[nodiscard]] static bool Wants(const Component& c, std::uint8_t walk);
    // Puts a component that was enabled back into the lists it left, in creation order.
    void Wake(Component& c);
    // Walks one list in creation order: `call` for each component in the `ready` state, then drops
    // those found off and, if one called said so (LeavingWalk), those `leaves` says are done with this walk.
    template <typename F, typename Leaves>
    void RunWalk(std::uint8_t walk, Component::State ready, F&& call, Leaves&& leaves);
    template <typename F>
    void RunHook(std::uint8_t walk, std::uint8_t unusedFlag, F&& call);
    bool Due(const RoutineEntry& e) const;
    void Schedule(RoutineEntry& e, WaitRequest wait);

    std::uint64_t seed_;
    Random levelRandom_;
    Random cosmeticRandom_;
    bool loaded_ = false;
    bool quit_ = false;
    Time time_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;  // creation order
    // Creation order too: the components not yet started, and those that may use each hook.
    std::vector<Component*> unstarted_, fixedUpdaters_, updaters_, lateUpdaters_;
    bool startsDue_ = false;  // a component was added or enabled since the last start walk
    // A walk under way: its list, where it is, where it stops (the components that were there when
    // it began) and the walk it runs inside, if any.
    struct ActiveWalk {
        std::vector<Component*>* list;
        std::size_t cursor;
        std::size_t end;
        std::uint64_t limit;  // componentsAdded_ as it began
        ActiveWalk* outer;
        bool leaving;  // a component called is done with this walk
    };
    // The component being called is done with the walk under way.
    void LeavingWalk();
    ActiveWalk* walking_ = nullptr;
    std::vector<GameObject*> pendingRemoval_;
    std::vector<GameObject*> removing_;  // EndFrame's list of the objects going
    std::vector<GameObject*> loading_;   // LoadObjectTree's objects, nested calls stacked
    std::vector<std::unique_ptr<Component>> refused_;
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    std::vector<std::unique_ptr<RoutineEntry>> spareRoutines_;
    int nextRoutineId_ = 1;
    bool routinesEnded_ = false;  // a routine was stopped or finished since the list was last swept
    std::uint64_t componentsAdded_ = 0;
    std::uint64_t poseStamps_ = 0;
    std::vector<PoseFollower*> movedFollowers_, takenFollowers_;
    mutable std::unordered_map<std::type_index, TypeIndex> typeIndex_;
};

}  // namespace platform
