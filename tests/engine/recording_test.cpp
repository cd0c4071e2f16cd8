// The recording reader: what the writer writes reads back the same, and anything else (cut
// short, damaged, or well formed but with values no session makes) is refused saying why.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <vector>

#include "platform/replay/recording.h"

namespace {

using platform::ControlAction;
using platform::DecodeRecording;
using platform::EncodeRecording;
using platform::Recording;
using platform::RecordingError;

// A recording that uses each kind of field: 101 frames in two different lengths, two controls, and
// events that refer to controls 0 and 1. The last event is at frame 101, which equals the frame
// count and is still accepted.
Recording Sample() {
    Recording r;
    r.version = "skyswing 1.0.0";
    r.seed = 0x1234567890abcdefull;
    r.date = "2026-12-23";
    r.wallSeconds = 2.5;
    r.bestScore = 420;
    for (int i = 0; i < 100; ++i) r.AddFrame(1.0 / 60);
    r.AddFrame(0.0213);
    r.controls = {"HoldButton", "StartButton"};
    r.events = {{0, false, 1, ControlAction::Click}, {50, true, 0, ControlAction::Press},
                {101, false, 0, ControlAction::Release}};
    r.startSave = {1, 2, 3};
    return r;
}

// The writer's check sum, so a test can make well-formed files with bad values in them.
void Reseal(std::vector<std::uint8_t>& bytes) {
    const std::uint32_t h = platform::RecordingCheckSum(std::span(bytes).first(bytes.size() - 4));
    for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(h >> (8 * i));
}

// Gives the reason for a refusal, or an empty string if the bytes were accepted. Only
// RecordingError is caught, so damage that raises some other exception fails the test.
std::string RefusalOf(const std::vector<std::uint8_t>& bytes) {
    try {
        (void)DecodeRecording(bytes);
    } catch (const RecordingError& e) {
        return e.what();
    }
    return "";
}

TEST(Recording, ReadsBackWhatItWrote) {
    EXPECT_EQ(DecodeRecording(EncodeRecording(Sample())), Sample());
    Recording r;
    r.version = "v";
    r.AddFrame(1.0 / 60);
    r.AddFrame(1.0 / 60);
    r.AddFrame(0.5);
    EXPECT_EQ(r.FrameCount(), 3);
    // Frames of equal length in a row share one entry of count and length: here 2 frames of 1/60,
    // then 1 of 0.5, which is 3 frames in 2 entries.
    EXPECT_EQ(r.frameSteps.size(), 2u);
    EXPECT_EQ(DecodeRecording(EncodeRecording(r)), r);
}

TEST(Recording, RefusesEveryCutAndEveryFlippedByte) {
    Recording r;
    r.version = "skyswing 1.0.0";
    r.AddFrame(1.0 / 60);
    r.controls = {"HoldButton"};
    r.events = {{1, true, 0, ControlAction::Press}};
    const auto bytes = EncodeRecording(r);
    // Runs from an empty file to one that lacks just its last byte; the whole file is left out
    // because it is valid.
    for (std::size_t n = 0; n < bytes.size(); ++n)
        EXPECT_NE(RefusalOf({bytes.begin(), bytes.begin() + static_cast<long>(n)}), "") << "cut at " << n;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        auto flipped = bytes;
        // Changes a single bit, and the loop also reaches the 4 bytes of the check sum itself.
        flipped[i] ^= 0x10;
        EXPECT_NE(RefusalOf(flipped), "") << "byte " << i;
    }
}

TEST(Recording, RefusesValuesNoSessionMakes) {
    struct Case {
        const char* name;
        // Each case spoils one value of a good sample, and the refusal must contain the text in
        // says, so being refused for some other reason does not pass.
        void (*spoil)(Recording&);
        const char* says;
    } cases[] = {
        {"a control past the list", [](Recording& r) { r.events = {{0, false, 5, ControlAction::Click}}; }, "control"},
        {"an event after the last frame", [](Recording& r) { r.events = {{5000, false, 0, ControlAction::Press}}; },
         "after the last frame"},
        {"a frame step that is not a number", [](Recording& r) { r.frameSteps[0].second = std::nan(""); }, "frame step"},
        {"a frame step of an hour", [](Recording& r) { r.frameSteps[0].second = 3600; }, "frame step"},
        {"a frame step of no frames", [](Recording& r) { r.frameSteps[0].first = 0; }, "no frames"},
        {"a control character in a name", [](Recording& r) { r.controls[0] = "Hold\nButton"; }, "control character"},
        {"a negative session length", [](Recording& r) { r.wallSeconds = -1; }, "length"},
    };
    for (const Case& c : cases) {
        Recording r = Sample();
        c.spoil(r);
        // The spoiled recording goes through the writer, which gives it a fitting check sum; only
        // the reader's checks on the values are left to catch it.
        const std::string refusal = RefusalOf(EncodeRecording(r));
        EXPECT_NE(refusal.find(c.says), std::string::npos) << c.name << ": " << refusal;
    }
}

TEST(Recording, RefusesCountsLargerThanTheFileCouldHold) {
    // A header that claims 2^62 events in a few bytes must be refused before anything is made.
    Recording r = Sample();
    // With no events the count is a single zero byte, which makes it easy to find and replace.
    r.events.clear();
    auto bytes = EncodeRecording(r);
    // The events' count sits right before the save's length: find it as the writer put it (0).
    const std::size_t at = bytes.size() - 4 - 1 - r.startSave.size() - 1 - 1;
    // Stops the test if the byte found is not the zero it looks for, so that a shifted layout does
    // not lead to overwriting some other field.
    ASSERT_EQ(bytes[at], 0);
    const std::uint8_t huge[] = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x3f};
    bytes.erase(bytes.begin() + static_cast<long>(at));
    bytes.insert(bytes.begin() + static_cast<long>(at), std::begin(huge), std::end(huge));
    // Without a new sum the file would be refused for its check sum and the limit on the count
    // would never be reached.
    Reseal(bytes);
    EXPECT_NE(RefusalOf(bytes).find("events' count"), std::string::npos) << RefusalOf(bytes);
}

TEST(Recording, AnotherVersionIsRefusedNamingBoth) {
    Recording r = Sample();
    try {
        platform::CheckPlayable(r, "skyswing 2.0.0");
        // Reached only if nothing was thrown; otherwise a call that let the wrong version through
        // would pass unnoticed.
        FAIL();
    } catch (const RecordingError& e) {
        EXPECT_NE(std::string(e.what()).find("skyswing 1.0.0"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("skyswing 2.0.0"), std::string::npos);
    }
    EXPECT_NO_THROW(platform::CheckPlayable(r, "skyswing 1.0.0"));
}

}  // namespace

namespace {

TEST(RecordedEvents, KeepEveryEventInOrderAndRefuseOneFromThePast) {
    using platform::RecordedEvent;
    std::vector<RecordedEvent> made;
    platform::RecordedEvents kept;
    long frame = 0;
    for (int i = 0; i < 300; ++i) {
        // Each seventh event comes more than 100'000 frames after the last; the others come 0, 1
        // or 2 frames later. At i = 3 the step is 0, so that event shares its frame with the one
        // before.
        frame += (i % 7 == 0) ? 100'000 + i : i % 3;  // long pauses, and events in the same frame
        // Each fifth event has a control number of 700 or more, too large for one byte, so both
        // small and large numbers have to come back right.
        const RecordedEvent e{frame, i % 2 == 0, static_cast<std::uint32_t>(i % 5 == 0 ? 700 + i : 0),
                              static_cast<ControlAction>(i % 3)};
        made.push_back(e);
        kept.push_back(e);
    }
    EXPECT_EQ(kept.size(), made.size());
    EXPECT_EQ(std::vector<RecordedEvent>(kept.begin(), kept.end()), made);
    // The large jumps and control numbers may take more bytes, but the average has to stay under
    // 4.
    EXPECT_LT(kept.bytes().size(), made.size() * 4) << "a few bytes an event";

    platform::RecordedEvents copy;
    for (const RecordedEvent& e : made) copy.push_back(e);
    EXPECT_EQ(copy, kept);
    // An event in the same frame as the last one is accepted, so frames may repeat but not go
    // back; the extra event also makes the two lists differ.
    copy.push_back(made.back());
    EXPECT_FALSE(copy == kept);
    // One frame before the last event kept, which would break the order.
    EXPECT_THROW(copy.push_back({frame - 1, false, 0, ControlAction::Press}), std::invalid_argument);
    copy.clear();
    EXPECT_TRUE(copy.empty());
    EXPECT_EQ(copy.begin(), copy.end());
    // Frame 3 is far earlier than the last event before the clear, so clear must also forget the
    // frame it had reached, or this would throw.
    copy.push_back({3, true, 1, ControlAction::Release});  // told from the start again
    EXPECT_EQ(*copy.begin(), (RecordedEvent{3, true, 1, ControlAction::Release}));
}

}  // namespace
