#pragma once
// The daily course: one seed per calendar date, the same for every player on that date.
#include <cstdint>
#include <string>

#include "platform/scene/scene.h"

namespace skyswing {

// The seed of the course for `date` ("YYYY-MM-DD").
[[nodiscard]] std::uint64_t DailySeed(const std::string& date);
// Today's date on this machine, as "YYYY-MM-DD".
[[nodiscard]] std::string LocalDate();
// Tells the game scene the session's day: its menu's daily control plays DailySeed(date), and
// the runs of the session are ranked under that date.
void SetSessionDate(platform::Scene& scene, const std::string& date);

}  // namespace skyswing
