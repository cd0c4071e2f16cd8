/*
 * Fetches the child list once, then has the scene destroy each child; the holder stays.
 */
#include "world/delete_children.h"

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace skyswing {

void DeleteChildren::DeleteAllChildren() {
    const auto children = gameObject().children();
    for (auto* child : children) scene().Destroy(*child);
}

}  // namespace skyswing
