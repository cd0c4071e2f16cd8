/*
 * Turns a Recording into bytes and back. EncodeRecording writes the fields in a fixed order
 * through Writer and closes with a check sum of all that precedes it. DecodeRecording tests the
 * size, the mark and the check sum, then reads the fields in the same order through Reader, which
 * throws RecordingError for a length or number out of bounds. The layout carries no field names,
 * so the two functions have to change together.
 */
#include "platform/replay/recording.h"

#include <algorithm>

#include <cmath>
#include <cstring>

namespace platform {
namespace {

constexpr char kMagic[8] = {'S', 'K', 'Y', 'S', 'W', 'R', 'E', 'C'};
constexpr std::uint16_t kFormat = 2;
// Bounds that no real session comes near; anything past them is damage or mischief.
constexpr std::size_t kMaxText = 256;
constexpr std::uint64_t kMaxFrames = 100'000'000;  // over two weeks at 60 frames a second
constexpr std::uint64_t kMaxControls = 4096;
constexpr std::uint64_t kMaxFile = 64u << 20;  // half a day of play in a window

class Writer {
public:
    void Bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const std::uint8_t*>(p);
        out.insert(out.end(), b, b + n);
    }
    // Writes the low byte first by shifting, so the result does not depend on the machine's byte
    // order.
    void Fixed(std::uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void Varint(std::uint64_t v) { AppendVarint(out, v); }
    // Stores the exact bits, so a time step reads back as the same double and not a rounded one.
    void Double(double d) {
        std::uint64_t bits;
        std::memcpy(&bits, &d, sizeof bits);
        Fixed(bits, 8);
    }
    void Blob(std::span<const std::uint8_t> b) {
        Varint(b.size());
        out.insert(out.end(), b.begin(), b.end());
    }
    void Text(const std::string& s) { Blob({reinterpret_cast<const std::uint8_t*>(s.data()), s.size()}); }
    std::vector<std::uint8_t> out;
};

// Walks the bytes once, front to back. Each read ends up in Take, the one place that moves at_, so
// the check against the end is made there for all of them.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> b) : bytes_(b) {}
    [[noreturn]] static void Fail(const std::string& why) { throw RecordingError("not a whole recording: " + why); }
    [[nodiscard]] std::size_t left() const { return bytes_.size() - at_; }
    std::span<const std::uint8_t> Take(std::size_t n, const char* what) {
        // Comparing with what is left, and not at_ + n with the size, keeps a huge n from wrapping
        // round.
        if (n > left()) Fail(std::string(what) + " runs past the end");
        auto s = bytes_.subspan(at_, n);
        at_ += n;
        return s;
    }
    std::uint64_t Fixed(int n, const char* what) {
        auto s = Take(static_cast<std::size_t>(n), what);
        std::uint64_t v = 0;
        for (int i = 0; i < n; ++i) v |= std::uint64_t{s[static_cast<std::size_t>(i)]} << (8 * i);
        return v;
    }
    std::uint64_t Varint(const char* what, std::uint64_t max) {
        std::uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t b = Take(1, what)[0];
            const std::uint64_t part = b & 0x7f;
            // Nine bytes carry 63 bits, so the tenth has room for one more; a larger part would
            // lose bits in the shift.
            if (shift == 63 && part > 1) Fail(std::string(what) + " is too large");
            v |= part << shift;
            if (!(b & 0x80)) {
                if (v > max) Fail(std::string(what) + " is out of range (" + std::to_string(v) + ")");
                return v;
            }
        }
        // Reached when the tenth byte still says that more follow.
        Fail(std::string(what) + " is too long");
    }
    double Double(const char* what, double lo, double hi) {
        const std::uint64_t bits = Fixed(8, what);
        double d;
        std::memcpy(&d, &bits, sizeof d);
        // NaN would pass both comparisons, so it has to be caught by isfinite.
        if (!std::isfinite(d) || d < lo || d > hi) Fail(std::string(what) + " is out of range");
        return d;
    }
    std::vector<std::uint8_t> Blob(const char* what, std::size_t max) {
        const auto n = static_cast<std::size_t>(Varint(what, max));
        // Take checks the length against the bytes present before the copy is allocated.
        auto s = Take(n, what);
        return {s.begin(), s.end()};
    }
    std::string Text(const char* what) {
        auto b = Blob(what, kMaxText);
        for (std::uint8_t c : b)
            if (c < 0x20 || c == 0x7f) Fail(std::string(what) + " holds a control character");
        return {b.begin(), b.end()};
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

}  // namespace

std::uint32_t RecordingCheckSum(std::span<const std::uint8_t> body) {
    std::uint32_t h = 2166136261u;  // FNV-1a
    for (std::uint8_t b : body) h = (h ^ b) * 16777619u;
    return h;
}

void Recording::AddFrame(double seconds) {
    // Steps of 0.016, 0.016 and 0.02 become the runs (2, 0.016) and (1, 0.02). Only exactly equal
    // steps join, since a near match would change what is replayed. A run whose count is full is
    // followed by a new one.
    if (!frameSteps.empty() && frameSteps.back().second == seconds && frameSteps.back().first < UINT32_MAX)
        ++frameSteps.back().first;
    else
        frameSteps.emplace_back(1, seconds);
}

long Recording::FrameCount() const {
    long n = 0;
    for (const auto& [count, seconds] : frameSteps) n += count;
    return n;
}

std::vector<std::uint8_t> EncodeRecording(const Recording& r) {
    Writer w;
    w.Bytes(kMagic, sizeof kMagic);
    w.Fixed(kFormat, 2);
    w.Text(r.version);
    w.Fixed(r.seed, 8);
    w.Text(r.date);
    w.Double(r.wallSeconds);
    // A negative score is written as 0, because a varint has no sign.
    w.Varint(static_cast<std::uint64_t>(std::max(0, r.bestScore)));
    w.Varint(r.frameSteps.size());
    for (const auto& [count, seconds] : r.frameSteps) {
        w.Varint(count);
        w.Double(seconds);
    }
    w.Varint(r.controls.size());
    for (const auto& name : r.controls) w.Text(name);
    w.Varint(r.events.size());
    // The bytes go in without a length of their own; the reader finds their end by decoding as
    // many events as the count says.
    w.Bytes(r.events.bytes().data(), r.events.bytes().size());  // delta-coded as they are kept
    w.Blob(r.startSave);
    w.Blob(r.startPreferences);
    // The sum is worked out before Fixed appends to the buffer, so it does not cover its own four
    // bytes.
    w.Fixed(RecordingCheckSum(w.out), 4);
    return std::move(w.out);
}

Recording DecodeRecording(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > kMaxFile) Reader::Fail("larger than any recording");
    // The shortest input let through is 14 bytes: mark, format and check sum. This also keeps
    // memcmp inside the input and the subtraction below from going under zero.
    if (bytes.size() < sizeof kMagic + 2 + 4 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        throw RecordingError("not a Skyswing recording");
    const auto body = bytes.first(bytes.size() - 4);
    Reader tail(bytes.last(4));
    if (tail.Fixed(4, "the check sum") != RecordingCheckSum(body)) throw RecordingError("the recording is damaged (its check sum is wrong)");

    Reader in(body);
    in.Take(sizeof kMagic, "the mark");
    Recording r;
    const auto format = in.Fixed(2, "the format");
    // Checked before the other fields are read, as their layout depends on it.
    if (format != kFormat)
        throw RecordingError("the recording is of format " + std::to_string(format) + "; this game reads format " +
                             std::to_string(kFormat));
    r.version = in.Text("the version");
    r.seed = in.Fixed(8, "the seed");
    r.date = in.Text("the date");
    r.wallSeconds = in.Double("the session's length", 0, 1e9);
    r.bestScore = static_cast<int>(in.Varint("the best score", INT32_MAX));
    // A run takes at least 9 bytes, one for its count and eight for its step, so 90 bytes left
    // allow at most 10 runs. A false count is refused before the loop starts.
    const auto runs = in.Varint("the frame steps' count", in.left() / 9);
    std::uint64_t frames = 0;
    for (std::uint64_t i = 0; i < runs; ++i) {
        const auto count = in.Varint("a frame step's count", UINT32_MAX);
        if (count == 0) Reader::Fail("a frame step counts no frames");
        frames += count;
        // Tested after each addition, so the total cannot overflow however many runs there are.
        if (frames > kMaxFrames) Reader::Fail("more frames than any session");
        r.frameSteps.emplace_back(static_cast<std::uint32_t>(count), in.Double("a frame step", 0, 1));
    }
    const auto controls = in.Varint("the controls' count", std::min<std::uint64_t>(kMaxControls, in.left()));
    for (std::uint64_t i = 0; i < controls; ++i) r.controls.push_back(in.Text("a control's name"));
    // An event takes at least one byte, so there cannot be more of them than bytes left.
    const auto events = in.Varint("the events' count", in.left());
    std::uint64_t frame = 0;
    std::uint32_t control = 0;
    for (std::uint64_t i = 0; i < events; ++i) {
        // The largest head is the greatest frame gap with all four low bits set: 100,000,000 * 16
        // + 15.
        const auto head = in.Varint("an event", kMaxFrames << 4 | 15);
        frame += head >> 4;
        // A frame equal to the total is allowed: it stands for an event that came after the last
        // step.
        if (frame > frames) Reader::Fail("an event comes after the last frame");
        if ((head & 3) > 2) Reader::Fail("an event is of no known kind");
        if (controls == 0) Reader::Fail("an event names a control the recording does not list");
        // `control` starts at 0, as last_ does in RecordedEvents, so a first event on control 0
        // may leave its control out.
        if (!(head & 8)) control = static_cast<std::uint32_t>(in.Varint("an event's control", controls - 1));
        else if (control >= controls) Reader::Fail("an event's control is out of range");
        RecordedEvent e;
        e.frame = static_cast<long>(frame);
        e.action = static_cast<ControlAction>(head & 3);
        e.inFrame = (head & 4) != 0;
        e.control = control;
        // Gaps cannot be negative, so frames never go backwards here and push_back's order check
        // holds.
        r.events.push_back(e);
    }
    r.startSave = in.Blob("the save", kMaxFile);
    r.startPreferences = in.Blob("the preferences", kMaxFile);
    // Leftover bytes mean the fields were not read as they were written, even if each one passed.
    if (in.left() != 0) Reader::Fail("bytes follow its end");
    return r;
}

void CheckPlayable(const Recording& r, const std::string& version) {
    // The versions have to match as whole strings; there is no notion of a compatible one.
    if (r.version != version)
        throw RecordingError("the recording was made by " + (r.version.empty() ? std::string("another version") : r.version) +
                             "; this is " + version + ", which cannot play it back");
}

}  // namespace platform
