#pragma once
// Section spawner triggers are named a word, "_" and the section's number ("spawner_3"); further
// "_"-separated pieces are free text. The map loader checks the name, the trigger reads it in play.
#include <optional>
#include <string_view>

namespace world {

// The second "_"-separated piece of `name` as a decimal number; none when it is missing or not
// a whole number.
[[nodiscard]] std::optional<int> SectionNumberOf(std::string_view name);

}  // namespace world
