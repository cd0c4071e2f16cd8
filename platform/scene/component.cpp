/*
 * Passes a component's requests on to its owner's scene, which delivers the hooks and runs the
 * routines; only the enabled flag and the unused-hook bits change here.
 */
#include "platform/scene/component.h"

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace platform {

Transform& Component::transform() const { return owner_->transform(); }
Scene& Component::scene() const { return owner_->scene(); }

bool Component::IsActiveAndEnabled() const { return state_.enabled && !state_.removed && owner_->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (state_.enabled == enabled) return;
    state_.enabled = enabled;
    // Until both scene and component are loaded, only the flag changes.
    if (!owner_->scene().loaded() || !state_.loaded) return;
    if (enabled && owner_->activeInHierarchy())
        owner_->scene().EnableComponent(*this);
    else if (!enabled)
        owner_->scene().DisableComponent(*this);
}

void Component::FixedUpdate() { Unused(kNoFixedUpdate); }
void Component::Update() { Unused(kNoUpdate); }
void Component::LateUpdate() { Unused(kNoLateUpdate); }

// Bits add up: with Update and LateUpdate both left to the default, they reach 2 | 4 = 6. Without
// an owner there is no scene to tell.
void Component::Unused(std::uint8_t hook) {
    unusedHooks_ |= hook;
    if (owner_) owner_->scene().LeavingWalk();
}

int Component::StartRoutine(Routine routine) { return scene().AddRoutine(*this, std::move(routine)); }
void Component::StopRoutine(int id) { scene().StopRoutine(id); }
void Component::StopAllRoutines() { scene().StopRoutinesOf(*this); }

namespace {
// Parameters are taken by value so they live in the coroutine frame; references would dangle once
// Invoke returned.
Routine InvokeAfter(std::function<void()> fn, float seconds) {
    co_await WaitSeconds{seconds};
    fn();
}
}  // namespace

void Component::Invoke(std::function<void()> fn, float seconds) { StartRoutine(InvokeAfter(std::move(fn), seconds)); }

}  // namespace platform
