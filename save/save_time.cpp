/*
 * Converts save times between UTC instants, fixed-width text and local calendar time, in whole
 * seconds. Formatting and parsing share one 19-character layout, so a time in a four-digit year
 * reads back as the same instant.
 */
#include "save/save_time.h"

#include <cstdio>
#include <ctime>

namespace save {

using namespace std::chrono;

std::string FormatSaveTime(sys_seconds utc) {
    // Rounding down keeps the remainder within 0 to 86399 seconds even before 1970: -1 gives
    // 12/31/1969 23:59:59.
    const sys_days day = floor<days>(utc);
    const year_month_day date(day);
    const hh_mm_ss time(utc - day);
    char text[64];
    std::snprintf(text, sizeof text, "%02u/%02u/%04d %02ld:%02ld:%02ld", static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<int>(date.year()),
                  static_cast<long>(time.hours().count()), static_cast<long>(time.minutes().count()),
                  static_cast<long>(time.seconds().count()));
    return text;
}

std::optional<sys_seconds> ParseSaveTime(std::string_view text) {
    constexpr std::string_view kPattern = "00/00/0000 00:00:00";
    if (text.size() != kPattern.size()) return std::nullopt;
    for (std::size_t k = 0; k < text.size(); ++k) {
        const bool digit = text[k] >= '0' && text[k] <= '9';
        // A '0' in the pattern accepts any digit and other characters must match exactly, so
        // number() below meets digits only.
        if (kPattern[k] == '0' ? !digit : text[k] != kPattern[k]) return std::nullopt;
    }
    const auto number = [&](std::size_t at, std::size_t width) {
        int n = 0;
        for (std::size_t k = at; k < at + width; ++k) n = n * 10 + (text[k] - '0');
        return n;
    };
    const year_month_day date{year{number(6, 4)}, month{static_cast<unsigned>(number(0, 2))},
                              day{static_cast<unsigned>(number(3, 2))}};
    const int h = number(11, 2), m = number(14, 2), s = number(17, 2);
    // date.ok() rejects days such as 02/30; a leap second written as 60 is refused too.
    if (!date.ok() || h > 23 || m > 59 || s > 59) return std::nullopt;
    return sys_days(date) + hours{h} + minutes{m} + seconds{s};
}

local_seconds ToLocalTime(sys_seconds utc) {
    const std::time_t t = utc.time_since_epoch().count();
    std::tm local{};
    // If the conversion fails, the UTC fields are returned as the local time.
    if (!localtime_r(&t, &local)) return local_seconds{utc.time_since_epoch()};
    // tm counts years from 1900 and months from 0, so 124 and 0 mean January 2024.
    const year_month_day date{year{local.tm_year + 1900}, month{static_cast<unsigned>(local.tm_mon + 1)},
                              day{static_cast<unsigned>(local.tm_mday)}};
    return local_days(date) + hours{local.tm_hour} + minutes{local.tm_min} + seconds{local.tm_sec};
}

}  // namespace save
