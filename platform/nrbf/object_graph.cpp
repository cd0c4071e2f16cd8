/*
 * Finds a member's value by name, pairing names with values by position; the first match wins.
 */
#include "platform/nrbf/object_graph.h"

namespace platform::nrbf {

const Value* ClassObject::Member(const std::string& name) const {
    for (std::size_t k = 0; k < info->memberNames.size() && k < members.size(); ++k)
        if (info->memberNames[k] == name) return &members[k];
    return nullptr;
}

}  // namespace platform::nrbf
