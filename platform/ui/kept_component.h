#pragma once
// An object's first component of one type, kept from one look to the next. Components are only
// ever added to an object, and leave with it, so the answer stands while the same object lives
// with the same number of components; absence is kept too.
#include <cstddef>

#include "platform/scene/game_object.h"
#include "platform/scene/handle.h"

namespace platform {

template <typename T>
class KeptComponent {
public:
    // What o.GetComponent<T>() answers.
    [[nodiscard]] T* Of(const GameObject& o) const {
        if (object_.Get() != &o || o.components().size() != count_) {
            object_ = const_cast<GameObject*>(&o);
            count_ = o.components().size();
            found_ = o.GetComponent<T>();
        }
        // A removed object's components are all removed at once, before it goes.
        return o.removed() ? nullptr : found_;
    }

private:
    mutable Handle<GameObject> object_;
    mutable std::size_t count_ = 0;
    mutable T* found_ = nullptr;
};

}  // namespace platform
