/*
 * Turns a run's track into a checked byte file and back, and reads poses out of it at arbitrary
 * times. EncodeGhost writes a header, the poses and a closing check sum; DecodeGhost tests size,
 * magic and check sum before it parses the fields in the order they were written. The two must
 * change together, along with the size constants, which the size limit and the pose count check
 * rely on.
 */
#include "flow/ghost_track.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "platform/nrbf/byte_cursor.h"
#include "platform/nrbf/byte_writer.h"
#include "platform/nrbf/format_error.h"
#include "platform/replay/recording.h"

namespace skyswing {
namespace {

constexpr char kMagic[8] = {'S', 'K', 'Y', 'G', 'H', 'O', 'S', 'T'};
constexpr std::int32_t kFormat = 2;
constexpr std::size_t kMaxVersion = 64;
// Four floats (x, y, rotation, state time), the state byte and two anchor floats: 16 + 1 + 8 = 25
// bytes.
constexpr std::size_t kPoseBytes = 4 * 4 + 1 + 2 * 4;
// The top bit shares the byte with the state index, so indices must stay below 128.
constexpr std::uint8_t kRoped = 0x80;  // in the state byte
constexpr std::size_t kHeaderBytes = sizeof kMagic + 4 + 1 + kMaxVersion + 8 + 8 + 4 + 4 + 4;
// Far past any place a run reaches; anything beyond is damage or mischief.
constexpr float kMaxCoordinate = 1e7f;
constexpr float kMaxStateTime = 1e6f;

class Writer {
public:
    void U32(std::uint32_t v) { w_.I32(static_cast<std::int32_t>(v)); }
    void U64(std::uint64_t v) {
        // Low half first, which makes the eight bytes one little-endian number for Reader::U64.
        U32(static_cast<std::uint32_t>(v));
        U32(static_cast<std::uint32_t>(v >> 32));
    }
    void Float(float f) { U32(std::bit_cast<std::uint32_t>(f)); }
    platform::nrbf::ByteWriter w_;
};

class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : c_(bytes) {}
    std::uint32_t U32() { return static_cast<std::uint32_t>(c_.LittleEndian(4)); }
    std::uint64_t U64() { return c_.LittleEndian(8); }
    float Float(const char* what, float lo, float hi) {
        const float f = std::bit_cast<float>(U32());
        // NaN compares false against both bounds and would pass them, hence the separate finite
        // test.
        if (!std::isfinite(f) || f < lo || f > hi) throw GhostError(std::string("its ") + what + " is out of range");
        return f;
    }
    platform::nrbf::ByteCursor c_;
};

}  // namespace

std::uint8_t GhostStateIndex(const std::string& name) {
    for (std::size_t i = 0; i < kGhostStates.size(); ++i)
        if (name == kGhostStates[i]) return static_cast<std::uint8_t>(i);
    return 0;
}

double GhostTrack::Length() const { return poses.empty() ? 0.0 : static_cast<double>(poses.size() - 1) * step; }

GhostPose GhostTrack::At(double runTime) const {
    // With a step of 0.02, 0.045 seconds gives about 2.25: a quarter of the way from pose 2 to
    // pose 3. Negative times become 0 and so give the first pose.
    const double at = std::max(0.0, runTime / step);
    if (!(at < static_cast<double>(poses.size() - 1))) return poses.back();  // past the end, or not a time
    const auto i = static_cast<std::size_t>(at);
    const GhostPose& a = poses[i];
    const GhostPose& b = poses[i + 1];
    const float t = static_cast<float>(at - static_cast<double>(i));
    GhostPose p;
    p.position = a.position + (b.position - a.position) * t;
    p.rotation = platform::LerpAngle(a.rotation, b.rotation, t);
    // A state entered again starts its time over: no blend across that.
    const bool blend = a.state == b.state && b.stateTime >= a.stateTime;
    // Rope and anchor are not blended, so they come from the closer pose, as does the state when
    // it changes. If the same state goes from time 0.9 to 0.1, it has restarted, and a quarter of
    // the way across the time stays 0.9.
    const GhostPose& near = t < 0.5f ? a : b;
    p.state = blend ? a.state : near.state;
    p.stateTime = blend ? a.stateTime + (b.stateTime - a.stateTime) * t : near.stateTime;
    p.roped = near.roped;
    p.anchor = near.anchor;
    return p;
}

std::size_t MaxGhostFileBytes() { return kHeaderBytes + kMaxGhostPoses * kPoseBytes + 4; }

std::vector<std::uint8_t> EncodeGhost(const GhostTrack& track) {
    Writer w;
    for (char c : kMagic) w.w_.U8(static_cast<std::uint8_t>(c));
    w.U32(kFormat);
    // DecodeGhost refuses a longer version, so it is cut here.
    w.w_.LengthPrefixedString(track.version.substr(0, kMaxVersion));
    w.U64(track.seed);
    w.U64(track.course);
    w.U32(static_cast<std::uint32_t>(track.score));
    w.Float(track.step);
    const std::size_t count = std::min(track.poses.size(), kMaxGhostPoses);
    w.U32(static_cast<std::uint32_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        const GhostPose& p = track.poses[i];
        w.Float(p.position.x);
        w.Float(p.position.y);
        w.Float(p.rotation);
        w.Float(p.stateTime);
        w.w_.U8(static_cast<std::uint8_t>(p.state | (p.roped ? kRoped : 0)));
        w.Float(p.anchor.x);
        w.Float(p.anchor.y);
    }
    std::vector<std::uint8_t> bytes = w.w_.Take();
    const std::uint32_t sum = platform::RecordingCheckSum(bytes);
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(sum >> (8 * i)));
    return bytes;
}

GhostTrack DecodeGhost(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > MaxGhostFileBytes()) throw GhostError("it is larger than any ghost");
    // At least 12 bytes are needed here, so that taking 4 off for the check sum below cannot wrap
    // around.
    if (bytes.size() < sizeof kMagic + 4 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        throw GhostError("it is not a Skyswing ghost");
    const auto body = bytes.first(bytes.size() - 4);
    std::uint32_t sum = 0;
    for (int i = 0; i < 4; ++i) sum |= std::uint32_t{bytes[bytes.size() - 4 + static_cast<std::size_t>(i)]} << (8 * i);
    // A matching sum says nothing about whether the values make sense, so the fields are still
    // checked below.
    if (sum != platform::RecordingCheckSum(body)) throw GhostError("it is damaged (its check sum does not match)");
    try {
        Reader r(body.subspan(sizeof kMagic));
        if (const std::uint32_t format = r.U32(); format != kFormat)
            throw GhostError("it is in format " + std::to_string(format) + ", not " + std::to_string(kFormat));
        GhostTrack t;
        t.version = r.c_.LengthPrefixedString();
        if (t.version.size() > kMaxVersion) throw GhostError("its version is too long");
        t.seed = r.U64();
        t.course = r.U64();
        t.score = static_cast<std::int32_t>(r.U32());
        if (t.score < 0) throw GhostError("its score is negative");
        // At divides by the step, so zero must not get through.
        t.step = r.Float("step", 0.001f, 1.0f);
        const std::uint32_t count = r.U32();
        // Tested before the resize, so a count the file cannot back allocates no poses. Zero is
        // refused because At needs a pose, and the cap comes before the product, which then stays
        // at 750,000 at most.
        if (count == 0 || count > kMaxGhostPoses || count * kPoseBytes != r.c_.Remaining())
            throw GhostError("it does not hold the " + std::to_string(count) + " poses it names");
        t.poses.resize(count);
        for (GhostPose& p : t.poses) {
            p.position.x = r.Float("position", -kMaxCoordinate, kMaxCoordinate);
            p.position.y = r.Float("position", -kMaxCoordinate, kMaxCoordinate);
            p.rotation = r.Float("rotation", -kMaxCoordinate, kMaxCoordinate);
            p.stateTime = r.Float("state time", 0, kMaxStateTime);
            const std::uint8_t state = r.c_.U8();
            p.roped = (state & kRoped) != 0;
            p.state = state & static_cast<std::uint8_t>(~kRoped);
            if (p.state >= kGhostStates.size()) throw GhostError("it names an animation state it cannot have");
            p.anchor.x = r.Float("anchor", -kMaxCoordinate, kMaxCoordinate);
            p.anchor.y = r.Float("anchor", -kMaxCoordinate, kMaxCoordinate);
        }
        return t;
    } catch (const platform::nrbf::FormatError& e) {
        // Running out of bytes surfaces as GhostError too, so callers can catch it like the other
        // refusals; the GhostErrors thrown above pass through unchanged.
        throw GhostError(std::string("it is cut short (") + e.what() + ")");
    }
}

}  // namespace skyswing
