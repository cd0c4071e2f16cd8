/*
 * Turns the name of the object it sits on into a section number, once, at start. The name, its
 * pieces and the number stay in public fields, and a name without a number is logged and counted
 * as 0.
 */
#include "world/section_identifier.h"

#include "platform/core/log.h"
#include "platform/scene/game_object.h"
#include "world/section_name.h"

namespace skyswing {

std::vector<std::string> SplitName(const std::string& name) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // "a__b" gives "a", "" and "b"; an empty name gives one empty piece, so the result always has
    // at least one.
    for (;;) {
        const std::size_t at = name.find('_', start);
        pieces.push_back(name.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return pieces;
}

void SectionIdentifier::Start() {
    name = gameObject().name();
    splitArray = SplitName(name);
    const std::optional<int> number = world::SectionNumberOf(name);
    identifier = number.value_or(0);
    if (!number)
        platform::Log::Warning("Section trigger '" + name + "' has no number after its first '_'; counting it as section 0");
}

}  // namespace skyswing
