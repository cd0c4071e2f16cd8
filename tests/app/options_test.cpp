/*
 * Feeds command lines to the options parser and checks the values it reads, the ones it refuses
 * and the wording of its messages. A refused line gives no options and a filled error text, which
 * the helper passes on through its reference parameter. The daily course's seed and date are
 * checked here as well, since --daily chooses the seed in place of --seed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/daily_course.h"
#include "app/options.h"

using skyswing::ParseOptions;

namespace {

std::optional<skyswing::Options> Parse(std::vector<std::string> args, std::string& error) {
    // The program's name goes in before the pointers are taken, since an insert moves the strings
    // and would leave earlier pointers dangling. args is a copy, so the characters stay valid and
    // writable throughout the call.
    args.insert(args.begin(), "skyswing");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return ParseOptions(static_cast<int>(argv.size()), argv.data(), error);
}

}  // namespace

TEST(Options, ReadsTheHeadlessContract) {
    std::string error;
    auto o = Parse({"--headless", "--seconds", "30", "--seed", "7", "--summary", "-", "--autoplay", "--data-dir", "/tmp/x"},
                   error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_TRUE(o->autoplay);
    EXPECT_DOUBLE_EQ(o->seconds, 30);
    EXPECT_EQ(o->seed, 7u);
    EXPECT_EQ(o->summaryPath, "-");
    EXPECT_EQ(o->dataDir, "/tmp/x");
}

TEST(Options, RefusesBadFlagsAndValues) {
    // Each inner list is one whole command line. "--headless" is refused when alone, though it is
    // accepted above with --seconds.
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},          {"--seconds"},           {"--seconds", "abc"}, {"--seconds", "-1"},
        {"--seconds", "nan"}, {"--seed", "1.5"},       {"--seed", "-3"},     {"--headless"},
        {"--summary", ""},    {"--headless", "--seconds", "0"},
        {"--size", "1280"},   {"--size", "1280x"},     {"--size", "x720"},   {"--size", "0x720"},
        {"--size", "-5x720"}, {"--size", "1280x720x3"}, {"--size", "99999x720"}, {"--size", "12.5x720"}};
    for (const auto& args : bad) {
        // A new string for each line, so a message left by an earlier refusal cannot pass the
        // check.
        std::string error;
        EXPECT_FALSE(Parse(args, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

TEST(Options, BoundedFlagsStateTheirLimits) {
    // One value at the excluded lower bound and one just past the upper bound.
    for (const std::string seconds : {"0", "1000001"}) {
        std::string error;
        EXPECT_FALSE(Parse({"--seconds", seconds}, error));
        EXPECT_EQ(error, "--seconds takes a number above 0 and at most 1000000, not '" + seconds + "'");
    }
    std::string error;
    // This is 2^64, one more than a 64-bit unsigned seed can hold, so it must be refused rather
    // than wrap to 0.
    EXPECT_FALSE(Parse({"--seed", "18446744073709551616"}, error));
    EXPECT_NE(error.find("from 0 to 18446744073709551615"), std::string::npos) << error;
    // The usage text must state the same limits as the error message.
    EXPECT_NE(std::string(skyswing::Usage()).find("above 0 and at most 1000000"), std::string::npos);
}

TEST(Options, SizeSetsTheWindowAndTheScreenshot) {
    std::string error;
    auto o = Parse({"--size", "720x1280"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->width, 720);
    EXPECT_EQ(o->height, 1280);
    // With no flags the size falls back to 1280 by 720.
    auto d = Parse({}, error);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->width, 1280);
    EXPECT_EQ(d->height, 720);
}

TEST(Options, TheDailyCourseIsOneSeedPerDateAndPicksItself) {
    std::string error;
    auto o = Parse({"--daily"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->daily);
    EXPECT_FALSE(Parse({"--daily", "--seed", "3"}, error));
    EXPECT_NE(error.find("--daily"), std::string::npos);
    EXPECT_EQ(skyswing::DailySeed("2026-12-23"), skyswing::DailySeed("2026-12-23"));
    EXPECT_NE(skyswing::DailySeed("2026-12-23"), skyswing::DailySeed("2026-12-24"));
    // Ten characters, as in 2026-12-23: four for the year, two each for month and day, and two
    // hyphens.
    EXPECT_EQ(skyswing::LocalDate().size(), 10u);
}
