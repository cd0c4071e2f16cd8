#pragma once
// The text form of the save time: "MM/dd/yyyy HH:mm:ss" in UTC, as other writers of these files use.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace save {

[[nodiscard]] std::string FormatSaveTime(std::chrono::sys_seconds utc);
// Nothing for text that is not a valid date and time in that form.
[[nodiscard]] std::optional<std::chrono::sys_seconds> ParseSaveTime(std::string_view text);
// The device's local time of a UTC instant.
[[nodiscard]] std::chrono::local_seconds ToLocalTime(std::chrono::sys_seconds utc);

}  // namespace save
