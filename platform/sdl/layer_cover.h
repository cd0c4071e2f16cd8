#pragma once
// What the opaque parts of layers drawn later cover, row by row, so that a layer drawn earlier
// skips those pixels: the backdrop's layers lie about 2.4 screens deep, and most of the depth is
// hidden behind the nearer buildings' walls.
#include <vector>

namespace platform {

struct PixelRun {
    int from, to;  // [from, to)
};

// A picture's runs of opaque pixels, row by row; runs too short to be worth skipping are left out.
class OpaqueRuns {
public:
    static constexpr int kShortest = 16;

    // `opaque(x, y)` tells whether the pixel at (x, y) is fully opaque.
    template <class Opaque>
    OpaqueRuns(int width, int height, Opaque&& opaque) {
        starts_.reserve(static_cast<std::size_t>(height) + 1);
        for (int y = 0; y < height; ++y) {
            starts_.push_back(static_cast<int>(runs_.size()));
            for (int x = 0; x < width;) {
                if (!opaque(x, y)) {
                    ++x;
                    continue;
                }
                const int from = x;
                while (x < width && opaque(x, y)) ++x;
                if (x - from >= kShortest) runs_.push_back({from, x});
            }
        }
        starts_.push_back(static_cast<int>(runs_.size()));
    }
    [[nodiscard]] int rows() const { return static_cast<int>(starts_.size()) - 1; }
    [[nodiscard]] const PixelRun* begin(int row) const { return runs_.data() + starts_[static_cast<std::size_t>(row)]; }
    [[nodiscard]] const PixelRun* end(int row) const { return runs_.data() + starts_[static_cast<std::size_t>(row) + 1]; }

private:
    std::vector<int> starts_;  // each row's first run, and the end
    std::vector<PixelRun> runs_;
};

class LayerCover {
public:
    // Nothing covered, on a screen `height` rows tall. Keeps its lists' room: a frame allocates
    // nothing once they have grown.
    void Reset(int height);
    // Calls `visible(from, to)` for each part of row y's [from, to) not yet covered, left to right.
    template <class Visible>
    void Uncovered(int y, int from, int to, Visible&& visible) const {
        for (const PixelRun& r : rows_[static_cast<std::size_t>(y)]) {
            if (r.to <= from) continue;
            if (r.from >= to) break;
            if (r.from > from) visible(from, r.from);
            from = r.to;
            if (from >= to) return;
        }
        if (from < to) visible(from, to);
    }
    void Cover(int y, int from, int to);

private:
    std::vector<std::vector<PixelRun>> rows_;  // each row's covered runs, in order, apart
    int height_ = 0;
};

}  // namespace platform
