#pragma once
// Owns the object templates of the scene for as long as the scene lives.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/scene/component.h"
#include "platform/scene/scene.h"

namespace skyswing {

class TemplateStore : public platform::Component {
public:
    const platform::ObjectTemplate* Add(std::unique_ptr<platform::ObjectTemplate> t) {
        templates_.push_back(std::move(t));
        return templates_.back().get();
    }

    // Runs `extra` on every copy of the templates added so far, after their own build: the
    // sound of the level's drones, coins and windows joins them this way.
    void Decorate(const std::function<void(platform::Scene&, platform::GameObject&)>& extra) {
        for (auto& t : templates_)
            t->build = [build = std::move(t->build), extra](platform::Scene& s) -> platform::GameObject& {
                platform::GameObject& root = build(s);
                extra(s, root);
                return root;
            };
    }

    // The template added under `name`; null when there is none, which is logged the first time
    // that name is asked for, so a missing template costs one line, not one per copy.
    [[nodiscard]] const platform::ObjectTemplate* Find(const std::string& name) const {
        for (const auto& t : templates_)
            if (t->name == name) return t.get();
        if (missing_.insert(name).second)
            platform::Log::Warning("No object template named \"" + name + "\"; nothing is placed from it");
        return nullptr;
    }

private:
    std::vector<std::unique_ptr<platform::ObjectTemplate>> templates_;
    mutable std::set<std::string> missing_;
};

}  // namespace skyswing
