#pragma once
// Scene objects: a name, one tag, a layer, an active flag, a parent with ordered children,
// a transform and components. Objects belong to their Scene; create them through it.
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/recycled_memory.h"
#include "platform/scene/transform.h"

namespace platform {

class Scene;

// Objects' memory is recycled (see recycled_memory.h), like their components'.
class GameObject : public recycled::Recycled {
public:
    // Kept in recycled memory too, so a copy's lists cost the heap nothing once one went before.
    using Children = recycled::Vector<GameObject*>;
    using Components = recycled::Vector<std::unique_ptr<Component>>;

    GameObject(Scene& scene, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    [[nodiscard]] const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    [[nodiscard]] const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    [[nodiscard]] bool CompareTag(const std::string& tag) const { return tag_ == tag; }
    [[nodiscard]] int layer() const { return layer_; }
    void SetLayer(int layer);

    [[nodiscard]] bool activeSelf() const { return activeSelf_; }
    // Active itself and all its parents (kept up to date as flags and parents change).
    [[nodiscard]] bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    [[nodiscard]] Transform& transform() { return transform_; }
    [[nodiscard]] const Transform& transform() const { return transform_; }
    [[nodiscard]] Scene& scene() const { return scene_; }

    [[nodiscard]] GameObject* parent() const { return parent_; }
    [[nodiscard]] const Children& children() const { return children_; }
    // Re-parents. With worldPositionStays the world pose is kept, otherwise the local one.
    // A parent that is being removed, or one inside this object's own subtree, is refused
    // with an error and the parent stays as it was.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    [[nodiscard]] GameObject* FindChild(const std::string& name) const;

    // Adds a component; if the object is already loaded and active, its OnLoad and OnEnable
    // run at once. On an object that is being removed the component is refused with an error:
    // it receives no calls and is freed at the end of the frame.
    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }

    template <typename T>
    [[nodiscard]] T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = As<T>(c.get()); t && !c->state_.removed) return t;
        return nullptr;
    }
    // Calls `visit(T&)` for each of this object's components of type T, without building a list
    // (for every-frame code). `visit` must not add or remove components.
    template <typename T, typename F>
    void ForEachComponent(F&& visit) const {
        for (auto& c : components_)
            if (auto* t = As<T>(c.get()); t && !c->state_.removed) visit(*t);
    }
    template <typename T>
    [[nodiscard]] std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        ForEachComponent<T>([&](T& t) { out.push_back(&t); });
        return out;
    }
    // This object first, then its parents upward.
    template <typename T>
    [[nodiscard]] T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    // This object first, then its children depth first, in child order.
    template <typename T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        Walk(includeInactive, [&](const GameObject& o) {
            if (!found) found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    // ForEachComponent over this object and its children, in the order GetComponentsInChildren lists them.
    template <typename T, typename F>
    void ForEachComponentInChildren(F&& visit, bool includeInactive = false) const {
        Walk(includeInactive, [&](const GameObject& o) {
            o.ForEachComponent<T>(visit);
            return true;
        });
    }
    template <typename T>
    [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        ForEachComponentInChildren<T>([&](T& t) { out.push_back(&t); }, includeInactive);
        return out;
    }

    [[nodiscard]] const Components& components() const { return components_; }
    [[nodiscard]] bool removed() const { return removed_; }
    LifeToken& Life() { return life_; }

private:
    friend class Scene;
    friend class Transform;
    // dynamic_cast, answered at once when the component is exactly a T (one class, one type_info),
    // and without it for a final T, which no other class can be.
    template <typename T>
    static T* As(Component* c) {
        if (&typeid(*c) == &typeid(T)) return static_cast<T*>(c);
        if constexpr (std::is_final_v<T>) return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
        else return dynamic_cast<T*>(c);
    }
    void Attach(std::unique_ptr<Component> c);
    template <typename F>
    bool Walk(bool includeInactive, F&& visit) const {
        if (!includeInactive && !activeInHierarchy()) return true;
        if (!visit(*this)) return false;
        for (auto* child : children_)
            if (!child->Walk(includeInactive, visit)) return false;
        return true;
    }
    void PropagateActive(bool wasActive);
    void RefreshActiveInHierarchy();

    Scene& scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool removed_ = false;
    bool leaving_ = false;  // deleted at this end of frame
    bool loaded_ = false;
    GameObject* parent_ = nullptr;
    Children children_;
    Transform transform_;
    Components components_;
    LifeToken life_;
};

}  // namespace platform
