#include "platform/scene/scene.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/physics/physics_world.h"

namespace platform {

struct Scene::RoutineEntry {
    int id;
    Component* owner;
    Handle<Component> ownerHandle;
    Routine routine;
    WaitKind kind = WaitKind::None;
    double deadline = 0;
    long frame = 0;
    bool stopped = false;  // destroyed at the next sweep, never while it may be running
};

// The cosmetic stream starts apart from the level's, so neither mirrors the other.
constexpr std::uint64_t kCosmeticSalt = 0xC0FFEEull;

Scene::Scene(std::uint64_t seed)
    : seed_(seed), levelRandom_(seed), cosmeticRandom_(seed ^ kCosmeticSalt), physics_(std::make_unique<PhysicsWorld>(*this)) {
    // Room for busy moments from the start, so these lists do not grow during play.
    routines_.reserve(256);
    spareRoutines_.reserve(256);
    pendingRemoval_.reserve(256);
    removing_.reserve(256);
    loading_.reserve(256);
    movedFollowers_.reserve(256);
    takenFollowers_.reserve(256);
}

void Scene::Reseed(std::uint64_t seed) {
    seed_ = seed;
    levelRandom_.Seed(seed);
    cosmeticRandom_.Seed(seed ^ kCosmeticSalt);
}

Scene::~Scene() {
    routines_.clear();
    // Components hear that the scene is going, as on removal, so none keeps a stale reference.
    for (auto it = components_.rbegin(); it != components_.rend(); ++it)
        if ((*it)->state_.loaded && !(*it)->state_.removed) (*it)->OnDestroy();
    // Children go before parents so every object's components see a consistent tree.
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) (*it)->components_.clear();
    objects_.clear();
    physics_.reset();
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& o = *objects_.back();
    // Made in a running scene, it is live at once: components added to it load as they come.
    o.loaded_ = loaded_;
    if (parent && parent->removed_) {
        // It would outlive its parent by a frame and then point at nothing; it goes with it.
        Log::Error("CreateObject(\"" + o.name_ + "\") under \"" + parent->name_ +
                   "\", which is being removed: the new object is removed with it; create it under a live parent");
        MarkRemoved(o);
    } else if (parent) {
        o.SetParent(parent, false);
    }
    return o;
}

void Scene::Refuse(std::unique_ptr<Component> c) {
    c->clock_ = &time_;
    refused_.push_back(std::move(c));
}

void Scene::Register(Component& c) {
    components_.push_back(&c);
    c.order_ = componentsAdded_++;
    c.clock_ = &time_;
    c.state_.ownerActive = c.owner_->activeInHierarchy();
    for (auto* list : {&unstarted_, &fixedUpdaters_, &updaters_, &lateUpdaters_}) list->push_back(&c);
    c.listed_ = kStarts | kFixedUpdates | kUpdates | kLateUpdates;
    startsDue_ = true;
}

std::vector<Component*>& Scene::ListOf(std::uint8_t walk) {
    switch (walk) {
        case kStarts: return unstarted_;
        case kFixedUpdates: return fixedUpdaters_;
        case kUpdates: return updaters_;
        default: return lateUpdaters_;
    }
}

bool Scene::Wants(const Component& c, std::uint8_t walk) {
    switch (walk) {
        case kStarts: return !c.state_.started;
        case kFixedUpdates: return !(c.unusedHooks_ & Component::kNoFixedUpdate);
        case kUpdates: return !(c.unusedHooks_ & Component::kNoUpdate);
        default: return !(c.unusedHooks_ & Component::kNoLateUpdate);
    }
}

void Scene::Wake(Component& c) {
    for (const std::uint8_t walk : {kStarts, kFixedUpdates, kUpdates, kLateUpdates}) {
        if (c.asleep_ & walk) {
            c.asleep_ &= static_cast<std::uint8_t>(~walk);  // found off in this very walk: it stays
            continue;
        }
        if ((c.listed_ & walk) || !Wants(c, walk)) continue;
        auto& list = ListOf(walk);
        const auto at = std::lower_bound(list.begin(), list.end(), c.order_,
                                         [](const Component* x, std::uint64_t order) { return x->order_ < order; });
        const auto index = static_cast<std::size_t>(at - list.begin());
        list.insert(at, &c);
        c.listed_ |= walk;
        // Woken behind a running walk it waits for the next; ahead of it, it is met in this one,
        // as it would have been had it never left (unless it joined during that walk).
        for (ActiveWalk* w = walking_; w; w = w->outer) {
            if (w->list != &list) continue;
            if (index <= w->cursor) ++w->cursor;
            if (c.order_ < w->limit) ++w->end;
        }
    }
}

bool Scene::Visible(const Component& c, bool includeInactive) const {
    if (c.state_.removed) return false;
    return includeInactive || c.IsActiveAndEnabled();
}

void Scene::Load() {
    if (loaded_) return;
    loaded_ = true;
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count && i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (!c.owner_->activeInHierarchy() || c.state_.removed) continue;
        c.owner_->loaded_ = true;
        LoadComponent(c);
    }
    for (std::size_t i = 0; i < count && i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.owner_->activeInHierarchy()) EnableComponent(c);
    }
}

void Scene::LoadObjectTree(GameObject& root) {
    // The tree's objects go on top of a list kept between calls; a tree loaded from inside a
    // callback stacks above this one and takes its objects off again before we go on.
    const std::size_t from = loading_.size();
    root.Walk(false, [&](const GameObject& o) {
        loading_.push_back(const_cast<GameObject*>(&o));
        return true;
    });
    const std::size_t to = loading_.size();
    for (std::size_t t = from; t < to; ++t) {
        GameObject* o = loading_[t];
        o->loaded_ = true;
        for (std::size_t i = 0; i < o->components_.size(); ++i) LoadComponent(*o->components_[i]);
    }
    for (std::size_t t = from; t < to; ++t) {
        GameObject* o = loading_[t];
        for (std::size_t i = 0; i < o->components_.size(); ++i) EnableComponent(*o->components_[i]);
    }
    loading_.resize(from);
}

void Scene::LoadComponent(Component& c) {
    if (c.state_.loaded || c.state_.removed) return;
    c.state_.loaded = true;
    c.OnLoad();
}

void Scene::EnableComponent(Component& c) {
    if (!c.state_.loaded || c.enabledCalled_ || !c.IsActiveAndEnabled()) return;
    c.enabledCalled_ = true;
    startsDue_ = true;
    Wake(c);
    c.OnEnable();
}

void Scene::DisableComponent(Component& c) {
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    c.OnDisable();
}

GameObject& Scene::Instantiate(const ObjectTemplate& tmpl, Vec3 position, Vec3 euler, GameObject* parent) {
    // Build detached from the load walk, place it, then load the finished copy as a whole.
    const bool wasLoaded = loaded_;
    const std::size_t before = objects_.size();
    loaded_ = false;
    GameObject* built = nullptr;
    try {
        built = &tmpl.build(*this);
    } catch (...) {
        // A half-built copy never loads: its objects go at the end of the frame.
        loaded_ = wasLoaded;
        for (std::size_t i = before; i < objects_.size(); ++i) MarkRemoved(*objects_[i]);
        Log::Error("Instantiate(\"" + tmpl.name + "\"): the template's build threw; the partial copy is removed");
        throw;
    }
    loaded_ = wasLoaded;
    GameObject& root = *built;
    root.transform().SetPosition(position);
    root.transform().SetEulerAngles(euler);
    if (parent) root.SetParent(parent, true);
    if (loaded_ && root.activeInHierarchy()) LoadObjectTree(root);
    return root;
}

void Scene::MarkRemoved(GameObject& o) {
    if (o.removed_) return;
    for (auto* child : o.children_) MarkRemoved(*child);
    for (auto& c : o.components_) {
        DisableComponent(*c);
        StopRoutinesOf(*c);
        c->state_.removed = true;
    }
    o.removed_ = true;
    pendingRemoval_.push_back(&o);
}

void Scene::Destroy(GameObject& object) { MarkRemoved(object); }

GameObject* Scene::Find(const std::string& name) const {
    for (auto& o : objects_)
        if (!o->removed_ && o->name_ == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

GameObject* Scene::FindWithTag(const std::string& tag) const {
    for (auto& o : objects_)
        if (!o->removed_ && o->tag_ == tag && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->removed_ && o->tag_ == tag && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

void Scene::CatchUp(TypeIndex& index) const {
    // Components are only appended between ends of frames, so the newest are the last ones.
    const auto fresh = static_cast<std::size_t>(componentsAdded_ - index.seen);
    index.seen = componentsAdded_;
    for (std::size_t i = components_.size() - std::min(fresh, components_.size()); i < components_.size(); ++i) {
        Component* c = components_[i];
        const std::type_info* type = &typeid(*c);
        if (index.strangers.contains(type)) continue;
        if (void* t = index.cast(c)) index.matches.emplace_back(c, t);
        else index.strangers.insert(type);
    }
}

template <typename F>
void Scene::ForEachLive(F&& f) {
    // Components added during the walk wait for the next phase; removed ones are skipped.
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (c->state_.removed || !c->state_.loaded || !c->IsActiveAndEnabled()) continue;
        f(*c);
    }
}

void Scene::StartComponent(Component& c) {
    if (c.state_.started) return;
    c.state_.started = true;
    c.Start();
}

template <typename F, typename Leaves>
void Scene::RunWalk(std::uint8_t walk, Component::State ready, F&& call, Leaves&& leaves) {
    std::vector<Component*>& list = ListOf(walk);
    // Components added during the walk wait for the next phase: they come after `end`, as the list
    // is in creation order. Removed ones are skipped until the end of the frame takes them out.
    ActiveWalk w{&list, 0, list.size(), componentsAdded_, walking_, false};
    walking_ = &w;
    // A hook that throws must not leave the scene pointing at this finished walk.
    struct Restore {
        ActiveWalk*& walking;
        ~Restore() { walking = walking->outer; }
    } restore{walking_};
    bool prune = false;
    // Found not ready: removed (skipped), off (it leaves the walk) or not at the walk's stage (a
    // hook's component not started yet waits for its Start; the start walk's component already
    // started is done with that walk).
    const auto notReady = [&](Component& c) __attribute__((noinline)) {
        const Component::State& s = c.state_;
        if (s.removed) return;
        if (!s.loaded || !s.enabled || !s.ownerActive) {
            c.asleep_ |= walk;
            prune = true;
        } else if (s.started) {
            prune = prune || leaves(c);
        }
    };
    const std::uint64_t want = Component::Pattern(ready);
    while (w.cursor < w.end) {
        Component* c = list[w.cursor];
        // Nearly every component met is ready for the walk; one read of its state says so.
        if (c->Ready(want)) [[likely]] call(*c);
        else notReady(*c);
        ++w.cursor;
    }
    if (!prune && !w.leaving) return;
    std::erase_if(list, [&](Component* c) {
        if (!(c->asleep_ & walk) && (c->state_.removed || !leaves(*c))) return false;
        c->listed_ &= static_cast<std::uint8_t>(~walk);
        c->asleep_ &= static_cast<std::uint8_t>(~walk);
        return true;
    });
}

template <typename F>
void Scene::RunHook(std::uint8_t walk, std::uint8_t unusedFlag, F&& call) {
    RunWalk(walk, {.loaded = true, .enabled = true, .ownerActive = true, .started = true}, call,
            [unusedFlag](const Component& c) { return (c.unusedHooks_ & unusedFlag) != 0; });
}

void Scene::RunStarts() {
    // Only an addition or an enabling makes a component startable; without one, none can be.
    if (!startsDue_) return;
    startsDue_ = false;
    RunWalk(
        kStarts, {.loaded = true, .enabled = true, .ownerActive = true, .started = false},
        [&](Component& c) {
            StartComponent(c);
            LeavingWalk();
        },
        [](const Component& c) { return c.state_.started; });
}

void Scene::LeavingWalk() {
    if (walking_) walking_->leaving = true;
}

void Scene::RunFixedStep() {
    // Contacts ended since the last step (a collider switched off) are heard before anyone reads them.
    physics_->DispatchEvents();
    RunStarts();
    RunHook(kFixedUpdates, Component::kNoFixedUpdate, [](Component& c) { c.FixedUpdate(); });
    physics_->Step(time_.fixedDeltaTime);
    physics_->DispatchContacts();
}

void Scene::RunUpdate() {
    RunStarts();
    RunHook(kUpdates, Component::kNoUpdate, [](Component& c) { c.Update(); });
}

void Scene::RunLateUpdate() {
    RunHook(kLateUpdates, Component::kNoLateUpdate, [](Component& c) { c.LateUpdate(); });
}

void Scene::EndFrame() {
    if (pendingRemoval_.empty()) return;
    physics_->DispatchEvents();
    // The two lists trade places, so both keep their capacity from frame to frame.
    std::vector<GameObject*>& removing = removing_;
    removing.swap(pendingRemoval_);
    for (auto* o : removing)
        for (auto& c : o->components_) c->OnDestroy();
    for (auto* o : removing) {
        if (o->parent_ && !o->parent_->removed_) std::erase(o->parent_->children_, o);
    }
    // The type indexes take in this frame's additions while components_ still ends with them.
    for (auto& [type, index] : typeIndex_) {
        CatchUp(index);
        std::erase_if(index.matches, [](const auto& m) { return m.first->state_.removed; });
    }
    // The lists are in creation order and no component made before the oldest removed one goes:
    // each list is searched from there.
    std::uint64_t oldest = componentsAdded_;
    for (const auto* going : {&removing, &pendingRemoval_})
        for (const GameObject* o : *going)
            for (const auto& c : o->components_) oldest = std::min(oldest, c->order_);
    for (auto* list : {&components_, &unstarted_, &fixedUpdaters_, &updaters_, &lateUpdaters_}) {
        const auto from = std::lower_bound(list->begin(), list->end(), oldest,
                                           [](const Component* c, std::uint64_t order) { return c->order_ < order; });
        list->erase(std::remove_if(from, list->end(), [](const Component* c) { return c->state_.removed; }), list->end());
    }
    // The going objects leave the list in one pass; the rest keep their order. Those marked while
    // these were told (they are pending now) stay until the next end of frame.
    for (auto* o : removing) o->leaving_ = true;
    // Those before the first going one stay where they are.
    const auto first = std::find_if(objects_.begin(), objects_.end(), [](const auto& o) { return o->leaving_; });
    auto kept = first;
    for (auto it = first; it != objects_.end(); ++it) {
        if ((*it)->leaving_) static_cast<void>(it->release());  // deleted below, from `removing`
        else *kept++ = std::move(*it);
    }
    objects_.erase(kept, objects_.end());
    // Children were marked after their parents; delete deepest first.
    for (auto it = removing.rbegin(); it != removing.rend(); ++it) std::unique_ptr<GameObject> going(*it);
    removing.clear();
    refused_.clear();
}

void Scene::Quit() {
    if (quit_) return;
    quit_ = true;
    ForEachLive([](Component& c) { c.OnApplicationQuit(); });
}

std::span<PoseFollower*> Scene::TakeMovedFollowers() {
    takenFollowers_.clear();
    takenFollowers_.swap(movedFollowers_);
    for (PoseFollower* f : takenFollowers_) f->queued = false;
    return takenFollowers_;
}

void Scene::ForgetFollower(PoseFollower& follower) {
    if (!follower.queued) return;
    follower.queued = false;
    std::erase(movedFollowers_, &follower);
}

int Scene::AddRoutine(Component& owner, Routine routine) {
    if (!routine.Valid() || owner.state_.removed || !owner.owner_->activeInHierarchy()) return 0;
    std::unique_ptr<RoutineEntry> entry;
    if (spareRoutines_.empty()) {
        entry = std::make_unique<RoutineEntry>();
    } else {
        entry = std::move(spareRoutines_.back());
        spareRoutines_.pop_back();
    }
    entry->id = nextRoutineId_++;
    entry->owner = &owner;
    owner.hadRoutines_ = true;
    entry->ownerHandle = Handle<Component>(&owner);
    entry->routine = std::move(routine);
    RoutineEntry& e = *entry;
    routines_.push_back(std::move(entry));
    const int id = e.id;
    Schedule(e, e.routine.Resume());
    ReportFailure(e);
    if (e.routine.Done()) routinesEnded_ = true;
    return id;
}

void Scene::ReportFailure(const RoutineEntry& e) const {
    const std::string why = e.routine.Failure();
    if (why.empty()) return;
    const std::string where = e.ownerHandle ? "on \"" + e.owner->gameObject().name() + "\"" : "of a removed component";
    Log::Error("A routine " + where + " stopped: it threw " + why + "; the game carries on without it");
}

void Scene::Schedule(RoutineEntry& e, WaitRequest wait) {
    e.kind = wait.kind;
    e.frame = time_.frameCount;
    if (wait.kind == WaitKind::GameTime) e.deadline = time_.time + wait.seconds;
    if (wait.kind == WaitKind::RealTime) e.deadline = time_.realtimeSinceStartup + wait.seconds;
}

bool Scene::Due(const RoutineEntry& e) const {
    if (time_.frameCount <= e.frame) return false;  // never in the frame that suspended it
    switch (e.kind) {
        case WaitKind::GameTime: return time_.time >= e.deadline;
        case WaitKind::RealTime: return time_.realtimeSinceStartup >= e.deadline;
        case WaitKind::Frame: return true;
        case WaitKind::None: return false;
    }
    return false;
}

void Scene::RunRoutines() {
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count && i < routines_.size(); ++i) {
        RoutineEntry* e = routines_[i].get();
        // Whether it is due is read from the entry alone; only a due one is asked whether its code
        // and its owner are still there (each elsewhere in memory).
        if (e->stopped || !Due(*e)) continue;
        if (e->routine.Done() || !e->ownerHandle) {
            routinesEnded_ = true;
            continue;
        }
        const WaitRequest next = e->routine.Resume();
        ReportFailure(*e);
        // The resumed code may have started routines (growing the list) or stopped this one.
        if (!e->stopped && !e->routine.Done()) Schedule(*e, next);
        else routinesEnded_ = true;
    }
    // Ended entries are kept for the routines started later. A routine ends only by being stopped
    // (its owner's removal stops it too) or by finishing as it runs: without either, none ended.
    if (!routinesEnded_) return;
    routinesEnded_ = false;
    std::size_t kept = 0;
    for (auto& e : routines_) {
        if (e->stopped || e->routine.Done() || !e->ownerHandle) {
            *e = RoutineEntry{};
            spareRoutines_.push_back(std::move(e));
        } else {
            routines_[kept++] = std::move(e);
        }
    }
    routines_.resize(kept);
}

void Scene::StopRoutine(int id) {
    for (auto& e : routines_)
        if (e->id == id) e->stopped = routinesEnded_ = true;
}

void Scene::StopRoutinesOf(const Component& owner) {
    // Asked of every component of an object that goes or is switched off; most never ran one.
    if (!owner.hadRoutines_) return;
    for (auto& e : routines_)
        if (e->owner == &owner) e->stopped = routinesEnded_ = true;
}

int Scene::RoutineCount() const {
    return static_cast<int>(std::count_if(routines_.begin(), routines_.end(),
                                          [](auto& e) { return !e->stopped && !e->routine.Done() && e->ownerHandle; }));
}

}  // namespace platform
