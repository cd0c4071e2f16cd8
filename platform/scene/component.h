#pragma once
// Components: behaviour and data attached to scene objects.
//
// Lifecycle contract (see ARCHITECTURE.md), for active objects and enabled components only:
//   OnLoad      once, when the object first becomes part of an active scene (creation order)
//   OnEnable    after OnLoad, and whenever the component or its object becomes active again
//   Start       once, before the component's first physics step or frame update
//   FixedUpdate every physics step, before the physics world steps
//   contacts    OnTrigger*/OnCollision* after the physics world stepped
//   OnParticleCollision during the frame update of a particle system on the same object
//   Update      every frame
//   (timed routines resume here)
//   LateUpdate  every frame, after routines
//   OnDisable   when the component or its object stops being active, and before removal
//   OnDestroy   at the end of the frame in which the object was removed
//   OnApplicationQuit once, when the application quits
// Hooks may create and remove objects freely: creations join the walk of the next phase,
// removals take effect at the end of the frame.
#include <bit>
#include <coroutine>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "platform/scene/handle.h"
#include "platform/scene/recycled_memory.h"
#include "platform/scene/routine.h"

namespace platform {

class GameObject;
class Scene;
class Collider2D;
struct Collision2D;
class Transform;
struct Time;

class Component {
public:
    // Components' memory is recycled (see recycled_memory.h): templates' copies come and go all
    // through play. Declared here, not inherited from recycled::Recycled: a base class would make
    // every dynamic_cast between component types climb one class further.
    static void* operator new(std::size_t size) { return recycled::Take(size); }
    static void operator delete(void* block, std::size_t size) noexcept { recycled::Give(block, size); }
    static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
    static void operator delete(void* block, std::align_val_t align) noexcept { ::operator delete(block, align); }

    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    [[nodiscard]] GameObject& gameObject() const { return *owner_; }
    [[nodiscard]] Transform& transform() const;
    [[nodiscard]] Scene& scene() const;
    [[nodiscard]] const Time& time() const { return *clock_; }

    [[nodiscard]] bool enabled() const { return state_.enabled; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy.
    [[nodiscard]] bool IsActiveAndEnabled() const;

    // Timed routines owned by this component; they stop when it is removed or its object is
    // deactivated. Returns an id usable with StopRoutine.
    int StartRoutine(Routine routine);
    void StopRoutine(int id);
    void StopAllRoutines();
    // Calls `fn` after `seconds` of game time (stops like a routine).
    void Invoke(std::function<void()> fn, float seconds);

    LifeToken& Life() { return life_; }

    virtual void OnLoad() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // A component that does not override one of these three is dropped from that hook's walk
    // after its first call, so idle components cost the frame nothing.
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter(Collider2D& /*other*/) {}
    // Left to the default, these two tell the physics not to hand the component lasting
    // contacts again, step after step.
    virtual void OnTriggerStay(Collider2D& /*other*/) { unusedHooks_ |= kNoTriggerStay; }
    virtual void OnTriggerExit(Collider2D& /*other*/) {}
    virtual void OnCollisionEnter(const Collision2D& /*collision*/) {}
    virtual void OnCollisionStay(const Collision2D& /*collision*/) { unusedHooks_ |= kNoCollisionStay; }
    virtual void OnCollisionExit(const Collision2D& /*collision*/) {}
    // A particle of a particle system on this object touched `other`'s collider (frame update).
    virtual void OnParticleCollision(GameObject& /*other*/) {}
    // Whether OnTriggerStay (or OnCollisionStay) was found left to the default.
    [[nodiscard]] bool IgnoresStay(bool trigger) const {
        return (unusedHooks_ & (trigger ? kNoTriggerStay : kNoCollisionStay)) != 0;
    }

private:
    friend class GameObject;
    friend class Scene;
    GameObject* owner_ = nullptr;
    const Time* clock_ = nullptr;  // the scene's, given as the component joins it
    // What the scene's walks ask of every component, side by side so that one read answers it
    // all (see Ready).
    struct State {
        bool loaded = false;
        bool enabled = true;
        // The object's activeInHierarchy, copied here by the object so that the walks read
        // nothing of it.
        bool ownerActive = true;
        bool started = false;
        bool removed = false;
        std::uint8_t spare[3]{};  // never written, so that the eight bytes compare as one
    };
    static_assert(sizeof(State) == sizeof(std::uint64_t));
    // A state as one number, and whether the component's state is the one `want` stands for.
    [[nodiscard]] static std::uint64_t Pattern(State s) { return std::bit_cast<std::uint64_t>(s); }
    [[nodiscard]] bool Ready(std::uint64_t want) const {
        std::uint64_t now;
        std::memcpy(&now, &state_, sizeof now);
        return now == want;
    }
    State state_;
    bool enabledCalled_ = false;  // OnEnable delivered and not yet matched by OnDisable
    bool hadRoutines_ = false;    // a routine was ever started for it
    static constexpr std::uint8_t kNoFixedUpdate = 1, kNoUpdate = 2, kNoLateUpdate = 4, kNoTriggerStay = 8,
                                  kNoCollisionStay = 16;
    // Marks a hook as not overridden, and tells the walk calling it to drop the component.
    void Unused(std::uint8_t hook);
    std::uint8_t unusedHooks_ = 0;
    // The scene's walks: the place in creation order they keep, the walks whose lists hold the
    // component, and those it is found off in and leaves at the end of that walk.
    std::uint64_t order_ = 0;
    std::uint8_t listed_ = 0;
    std::uint8_t asleep_ = 0;
    LifeToken life_;
};

}  // namespace platform
