/*
 * Checks which stretches of a row stay open once runs are marked as covered, and that a reset
 * forgets old marks. Runs include their start but not their end.
 */
#include "platform/sdl/layer_cover.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using platform::LayerCover;

namespace {

// Writes the open stretches of row 0 as text, from left to right, so one string compares their
// bounds, number and order.
std::string Uncovered(const LayerCover& cover, int from, int to) {
    std::string out;
    cover.Uncovered(0, from, to, [&](int a, int b) { out += "[" + std::to_string(a) + "," + std::to_string(b) + ")"; });
    return out;
}

TEST(LayerCover, RunsMergeAndLeaveTheGapsBetween) {
    struct Case {
        std::vector<std::pair<int, int>> covered;
        std::string left;  // of [0, 100)
    };
    const Case cases[] = {
        {{}, "[0,100)"},
        {{{10, 20}, {40, 50}}, "[0,10)[20,40)[50,100)"},
        {{{40, 50}, {10, 20}}, "[0,10)[20,40)[50,100)"},          // in any order
        {{{10, 20}, {20, 30}}, "[0,10)[30,100)"},                  // touching
        {{{10, 20}, {40, 50}, {15, 45}}, "[0,10)[50,100)"},        // one bridging two
        {{{10, 20}, {40, 50}, {0, 100}}, ""},                      // one over all
        {{{-5, 3}, {97, 120}}, "[3,97)"},                          // past the ends
        {{{30, 30}}, "[0,100)"},                                   // empty
    };
    for (const Case& c : cases) {
        LayerCover cover;
        cover.Reset(1);
        // Marked one by one in the listed order: 15 to 45 joins 10 to 20 and 40 to 50 into 10 to
        // 50.
        for (auto [a, b] : c.covered) cover.Cover(0, a, b);
        EXPECT_EQ(Uncovered(cover, 0, 100), c.left);
    }
}

TEST(LayerCover, AResetForgetsRowsOfATallerScreen) {
    LayerCover cover;
    cover.Reset(3);
    cover.Cover(2, 0, 10);
    // Shrinking to one row and growing back must not bring back the mark on row 2.
    cover.Reset(1);
    cover.Reset(3);
    std::string out;
    cover.Uncovered(2, 0, 10, [&](int a, int b) { out += std::to_string(a) + "-" + std::to_string(b); });
    EXPECT_EQ(out, "0-10");
}

}  // namespace
