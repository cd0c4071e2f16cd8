/*
 * Keeps the object tree and its cached active flags in step, and has the scene load, enable or
 * disable components as they change. Activity changes follow one order: note the old state, change
 * the flag or parent, refresh the subtree's cache, then deliver hooks, so that hooks find the
 * flags already settled. Attached components are owned here and registered with the scene.
 */
#include "platform/scene/game_object.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/scene/scene.h"

namespace platform {

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) { layer_ = std::clamp(layer, 0, 31); }

// Works from the top down, because an object reads its parent's cached flag: activeSelf_ true
// under an inactive parent gives false, and the components' copies follow.
void GameObject::RefreshActiveInHierarchy() {
    activeInHierarchy_ = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    for (auto& c : components_) c->state_.ownerActive = activeInHierarchy_;
    for (auto* child : children_) child->RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || removed_) return;
    const bool was = activeInHierarchy();
    activeSelf_ = active;
    RefreshActiveInHierarchy();
    PropagateActive(was);
}

// Delivers OnEnable/OnDisable (and a first OnLoad) to this subtree after an activity change.
void GameObject::PropagateActive(bool wasActive) {
    const bool now = activeInHierarchy();
    if (now == wasActive || !scene_.loaded()) return;
    if (now) scene_.LoadObjectTree(*this);
    else {
        for (auto& c : components_) {
            scene_.DisableComponent(*c);
            scene_.StopRoutinesOf(*c);
        }
        // Children switched off themselves were already inactive, so they are passed over. The
        // others were active until now, hence true.
        for (auto* child : children_)
            if (child->activeSelf_) child->PropagateActive(true);
    }
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->removed_ && !removed_) {
        Log::Error("SetParent(\"" + name_ + "\", \"" + parent->name_ +
                   "\"): the new parent is being removed; the parent is unchanged (Destroy the child too, or pick a live parent)");
        return;
    }
    // Starts at the new parent itself, so making an object its own parent is refused too.
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) {
            Log::Error("SetParent(\"" + name_ + "\", \"" + parent->name_ +
                       "\"): that would put the object inside itself; the parent is unchanged");
            return;
        }
    const bool was = activeInHierarchy();
    // The world pose has to be read while the old parent still applies; it is written back under
    // the new one.
    const Vec3 worldPos = transform_.position();
    const Vec3 worldEuler = transform_.eulerAngles();
    if (parent_) std::erase(parent_->children_, this);
    // The followers under this object now count above it on the new side only.
    const auto followers = static_cast<std::int64_t>(transform_.followersBelow_);
    Transform::CountFollowers(parent_, -followers);
    parent_ = parent;
    transform_.parent_ = parent ? &parent->transform_ : nullptr;
    Transform::CountFollowers(parent_, followers);
    if (parent_) parent_->children_.push_back(this);
    RefreshActiveInHierarchy();
    if (worldPositionStays) {
        transform_.SetPosition(worldPos);
        transform_.SetEulerAngles(worldEuler);
    } else {
        transform_.Changed();
    }
    PropagateActive(was);
}

GameObject* GameObject::FindChild(const std::string& name) const {
    // Looks at direct children only, inactive ones included; of two with the same name, the first
    // in child order wins.
    for (auto* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    c->owner_ = this;
    if (removed_) {
        // A component on a leaving object would outlive it in the scene's walks.
        Log::Error("AddComponent on \"" + name_ + "\", which is being removed: the component is dropped at the end of the frame; add it to a live object");
        c->state_.removed = true;
        scene_.Refuse(std::move(c));
        return;
    }
    Component& ref = *c;
    components_.push_back(std::move(c));
    scene_.Register(ref);
    // OnLoad has to come before OnEnable. On an unloaded or inactive object neither is delivered
    // here; SetActive later reaches the component through LoadObjectTree.
    if (scene_.loaded() && loaded_ && activeInHierarchy()) {
        scene_.LoadComponent(ref);
        scene_.EnableComponent(ref);
    }
}

}  // namespace platform
