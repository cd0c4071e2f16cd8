#include <gtest/gtest.h>

#include <sstream>

#include "app/section_check.h"
#include "tests/support/isolated_test.h"

namespace {

class SectionCheckTest : public gameplay::IsolatedTest {};

// The tool itself runs twenty tries per band; here two per band, at the band's slow and fast
// ends, keep every shipped map honest: crossed at every band, across the table at least as often
// as a fair section must be, and never a resting place that stops the runner.
TEST_F(SectionCheckTest, EveryShippedSectionIsCrossedAtEverySpeedBand) {
    const auto tallies = skyswing::CheckSections({"", 2});
    ASSERT_GE(tallies.size(), 16u);
    int tries = 0, crossed = 0;
    for (const auto& t : tallies)
        for (int band = 0; band < 3; ++band) {
            const auto& b = t.bands[static_cast<std::size_t>(band)];
            EXPECT_GE(b.crossed, 1) << t.name << " in band " << band;
            EXPECT_EQ(b.failures.count("stuck"), 0u) << t.name;
            tries += b.tries;
            crossed += b.crossed;
        }
    EXPECT_GE(crossed, skyswing::kSectionPassShare * tries) << crossed << " of " << tries;
    std::ostringstream table;
    skyswing::WriteSectionTable(table, tallies);
    EXPECT_NE(table.str().find("| " + tallies.front().name + " | 100% | 100% | 100% | none |"), std::string::npos)
        << table.str();
}

TEST(SectionCheck, EntrySpeedsSpreadOverEachBand) {
    struct Case {
        int band;
        float slowest, fastest;
    } cases[] = {{0, 0, 35}, {1, 35, 65}, {2, 65, 1000}};
    for (const Case& c : cases) {
        for (int i = 0; i < 5; ++i) {
            const float v = skyswing::EntrySpeed(c.band, i, 5);
            EXPECT_GT(v, c.slowest);
            EXPECT_LE(v, c.fastest);
        }
        EXPECT_LT(skyswing::EntrySpeed(c.band, 0, 5), skyswing::EntrySpeed(c.band, 4, 5));
    }
}

}  // namespace
