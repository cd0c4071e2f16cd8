#pragma once
// The runner's speed bands: the camera zooms out as the runner moves up a band, and the
// session summary and the debug view report them.
namespace skyswing {

enum class speedState { Low = 0, Med = 1, High = 2 };

// Low up to 35 units/s, Med above 35 up to 65, High above 65.
[[nodiscard]] constexpr speedState SpeedStateOf(float speed) {
    return speed > 65 ? speedState::High : speed > 35 ? speedState::Med : speedState::Low;
}

[[nodiscard]] constexpr const char* SpeedStateName(speedState s) {
    return s == speedState::High ? "High" : s == speedState::Med ? "Med" : "Low";
}

}  // namespace skyswing
