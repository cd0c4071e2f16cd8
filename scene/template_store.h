#pragma once
// Owns the object templates of the scene for as long as the scene lives.
#include <memory>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/scene.h"

namespace skyswing {

class TemplateStore : public platform::Component {
public:
    const platform::ObjectTemplate* Add(std::unique_ptr<platform::ObjectTemplate> t) {
        templates_.push_back(std::move(t));
        return templates_.back().get();
    }

private:
    std::vector<std::unique_ptr<platform::ObjectTemplate>> templates_;
};

}  // namespace skyswing
