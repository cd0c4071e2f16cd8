/*
 * Keeps the chosen category and label and looks them up to name the sprite of the SpriteRenderer
 * on the same object.
 */
#include "platform/render/sprite_library.h"

#include "platform/scene/game_object.h"

namespace platform {

void SpriteResolver::SetCategoryAndLabel(const std::string& category, const std::string& label) {
    category_ = category;
    label_ = label;
    Resolve();
}

void SpriteResolver::Resolve() {
    if (!library) return;
    auto* r = gameObject().GetComponent<SpriteRenderer>();
    if (!r) return;
    // An unknown pair leaves the renderer's sprite as it was.
    if (std::string s = library->Resolve(category_, label_); !s.empty()) r->sprite = std::move(s);
}

}  // namespace platform
