#pragma once
// Sprite swap slots: a resolver names a category and a label; the library maps them to a sprite.
#include <map>
#include <memory>
#include <string>

#include "platform/render/sprite_renderer.h"

namespace platform {

class SpriteLibrary {
public:
    void Add(const std::string& category, const std::string& label, std::string sprite) {
        entries_[category][label] = std::move(sprite);
    }
    // Empty when the pair is unknown.
    [[nodiscard]] std::string Resolve(const std::string& category, const std::string& label) const {
        auto c = entries_.find(category);
        if (c == entries_.end()) return {};
        auto l = c->second.find(label);
        return l == c->second.end() ? std::string{} : l->second;
    }

private:
    std::map<std::string, std::map<std::string, std::string>> entries_;
};

// On an object with a SpriteRenderer: sets its sprite from the library whenever the pair changes.
class SpriteResolver : public Component {
public:
    std::shared_ptr<const SpriteLibrary> library;

    void SetCategoryAndLabel(const std::string& category, const std::string& label);
    [[nodiscard]] const std::string& category() const { return category_; }
    [[nodiscard]] const std::string& label() const { return label_; }
    void OnEnable() override { Resolve(); }

private:
    void Resolve();
    std::string category_, label_;
};

}  // namespace platform
