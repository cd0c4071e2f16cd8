/*
 * Checks how frame times turn into whole steps of 0.02 s, at most 8 a call.
 */
#include <gtest/gtest.h>

#include "platform/loop/fixed_step_accumulator.h"

using platform::FixedStepAccumulator;

TEST(FixedStepAccumulator, RunsTheStepsThatAreDue) {
    FixedStepAccumulator acc(0.02f, 8);
    int total = 0;
    for (int i = 0; i < 60; ++i) total += acc.Advance(1.0 / 60);
    EXPECT_EQ(total, 50);  // one second of frames at 60 Hz is 50 steps at 50 Hz
    EXPECT_GE(acc.Alpha(), 0);
    EXPECT_LT(acc.Alpha(), 1);
}

TEST(FixedStepAccumulator, CapsTheStepsOfOneLongFrameAndDropsTheRest) {
    FixedStepAccumulator acc(0.02f, 8);
    // 50 steps are due; 8 run and 42 are dropped, so the next call finds none.
    EXPECT_EQ(acc.Advance(1.0), 8);
    EXPECT_EQ(acc.Advance(0.0), 0);
}

TEST(FixedStepAccumulator, RunsNothingWhileTimeStandsStill) {
    FixedStepAccumulator acc(0.02f, 8);
    EXPECT_EQ(acc.Advance(0.0), 0);
    // Negative time must not count, or the last two calls could not reach 0.02.
    EXPECT_EQ(acc.Advance(-1.0), 0);
    EXPECT_EQ(acc.Advance(0.019), 0);
    EXPECT_EQ(acc.Advance(0.001), 1);
}
