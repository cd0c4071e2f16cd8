#pragma once
// Handles that know when what they point at is gone.
// Every scene object and component owns a LifeToken; a Handle keeps a weak reference to it,
// so code that keeps a reference across frames never follows a dangling pointer.
#include <memory>
#include <stdexcept>

#include "platform/scene/recycled_memory.h"

namespace platform {

class LifeToken {
public:
    // The flag's shared state is recycled: objects come and go all through play.
    LifeToken() : alive_(std::allocate_shared<bool>(recycled::Allocator<bool>{}, true)) {}
    LifeToken(const LifeToken&) = delete;
    LifeToken& operator=(const LifeToken&) = delete;
    ~LifeToken() { *alive_ = false; }
    [[nodiscard]] std::weak_ptr<bool> Watch() const { return alive_; }
    // The flag itself: readable for as long as a watch of it has not expired.
    [[nodiscard]] const bool* Flag() const { return alive_.get(); }
    void Expire() { *alive_ = false; }
    [[nodiscard]] bool Alive() const { return *alive_; }

private:
    std::shared_ptr<bool> alive_;
};

template <typename T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : target_(target) {
        if (target) {
            watch_ = target->Life().Watch();
            alive_ = target->Life().Flag();
        }
    }
    Handle(T& target) : Handle(&target) {}

    // nullptr once the target has been removed from the scene. Scene objects live and die on
    // the game's thread, so while the watch has not expired its token, and the flag, still stand:
    // reading them needs no lock and no count taken.
    [[nodiscard]] T* Get() const { return alive_ && !watch_.expired() && *alive_ ? target_ : nullptr; }
    T* operator->() const { return Get(); }
    // Throws on a null or expired handle: test it (`if (handle)`) or use Get() first.
    T& operator*() const {
        T* t = Get();
        if (!t) throw std::logic_error("dereferenced an empty Handle: its target is unset or was removed; test the handle first");
        return *t;
    }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& o) const { return Get() == o.Get(); }

private:
    T* target_ = nullptr;
    const bool* alive_ = nullptr;
    std::weak_ptr<bool> watch_;
};

}  // namespace platform
