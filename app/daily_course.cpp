#include "app/daily_course.h"

#include <ctime>

#include "flow/top_runs_board.h"

namespace skyswing {

std::uint64_t DailySeed(const std::string& date) {
    // FNV-1a over a fixed text, so every build and machine agrees on the day's course.
    std::uint64_t h = 14695981039346656037ull;
    for (char c : "skyswing daily " + date) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h;
}

std::string LocalDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

void SetSessionDate(platform::Scene& scene, const std::string& date) {
    if (auto* board = scene.FindObjectOfType<TopRunsBoard>(true)) {
        board->date = date;
        board->dailySeed = DailySeed(date);
    }
}

}  // namespace skyswing
