#include "platform/sdl/layer_cover.h"

#include <algorithm>

namespace platform {

void LayerCover::Reset(int height) {
    if (static_cast<int>(rows_.size()) < height) rows_.resize(static_cast<std::size_t>(height));
    // Rows below the last screen's height may still hold runs from an earlier, taller one.
    const int used = std::min(std::max(height, height_), static_cast<int>(rows_.size()));
    for (int y = 0; y < used; ++y) rows_[static_cast<std::size_t>(y)].clear();
    height_ = height;
}

void LayerCover::Cover(int y, int from, int to) {
    if (from >= to) return;
    std::vector<PixelRun>& row = rows_[static_cast<std::size_t>(y)];
    // The first run that ends at or after `from`; it and those after it that start by `to` merge.
    auto first = std::lower_bound(row.begin(), row.end(), from, [](const PixelRun& r, int x) { return r.to < x; });
    auto last = first;
    while (last != row.end() && last->from <= to) {
        from = std::min(from, last->from), to = std::max(to, last->to);
        ++last;
    }
    if (first == last) {
        row.insert(first, {from, to});
        return;
    }
    *first = {from, to};
    row.erase(first + 1, last);
}

}  // namespace platform
