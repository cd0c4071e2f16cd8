#pragma once
// The daily course: one seed per calendar date, the same for every player on that date.
#include <cstdint>
#include <string>

namespace skyswing {

// The seed of the course for `date` ("YYYY-MM-DD").
[[nodiscard]] std::uint64_t DailySeed(const std::string& date);
// Today's date on this machine, as "YYYY-MM-DD".
[[nodiscard]] std::string LocalDate();

}  // namespace skyswing
