#include "world/section_deletion.h"

#include <charconv>

#include "platform/core/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "player/player.h"

namespace skyswing {

void SectionDeletion::Start() { StartRoutine(RetireLater()); }

platform::Routine SectionDeletion::RetireLater() {
    co_await platform::WaitSeconds{15};
    auto alive = [] { return Player::Instance && Player::Instance->playerAlive; };
    if (!shouldDespawn || !alive()) co_return;
    // Still ahead of or under a slow runner: wait until it is behind, out of sight.
    constexpr float kBehindMargin = 30;
    while (alive() && Player::Instance->transform().position().x < transform().position().x + extent + kBehindMargin)
        co_await platform::WaitSeconds{0.5f};
    if (alive()) scene().Destroy(gameObject());
}

std::vector<std::string> SplitName(const std::string& name) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = name.find('_', start);
        pieces.push_back(name.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return pieces;
}

int SectionNumber(const std::vector<std::string>& pieces) {
    if (pieces.size() < 2) return 0;
    const std::string& s = pieces[1];
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) return 0;
    return value;
}

void SectionIdentifier::Start() {
    name = gameObject().name();
    splitArray = SplitName(name);
    identifier = SectionNumber(splitArray);
    if (splitArray.size() < 2 || (identifier == 0 && splitArray[1] != "0"))
        platform::Log::Warning("Section trigger '" + name + "' has no number after its first '_'; counting it as section 0");
}

void DeleteChildren::DeleteAllChildren() {
    const auto children = gameObject().children();
    for (auto* child : children) scene().Destroy(*child);
}

}  // namespace skyswing
