/*
 * Reads the piece between the first and second "_" as an int, without allocating: "spawner_3_roof"
 * gives 3 and "spawner" gives none.
 */
#include "world/section_name.h"

#include <charconv>

namespace world {

std::optional<int> SectionNumberOf(std::string_view name) {
    const std::size_t underscore = name.find('_');
    if (underscore == std::string_view::npos) return std::nullopt;
    std::string_view piece = name.substr(underscore + 1);
    piece = piece.substr(0, piece.find('_'));
    int number = 0;
    const auto [end, result] = std::from_chars(piece.data(), piece.data() + piece.size(), number);
    // from_chars stops at the first non-digit and still reports success, so the end check is what
    // refuses "3b". A number too large for int gives none as well.
    if (piece.empty() || result != std::errc() || end != piece.data() + piece.size()) return std::nullopt;
    return number;
}

}  // namespace world
