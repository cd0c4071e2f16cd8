/*
 * Packs control events into one byte buffer as they arrive and unpacks them one by one during
 * iteration. push_back writes each event as its difference from last_, and Read applies those
 * differences to the event the iterator carries. Both start from a default RecordedEvent, so
 * decoding has to run forward from the first byte.
 */
#include "platform/replay/recorded_events.h"

#include <stdexcept>

namespace platform {
namespace {

std::uint64_t ReadVarint(const std::vector<std::uint8_t>& bytes, std::size_t& at) {
    std::uint64_t v = 0;
    for (int shift = 0; at < bytes.size(); shift += 7) {
        const std::uint8_t b = bytes[at++];
        v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
        if (!(b & 0x80)) break;
    }
    return v;
}

}  // namespace

void AppendVarint(std::vector<std::uint8_t>& out, std::uint64_t v) {
    // Zero still writes one byte. 300 goes out as 0xAC 0x02: the low seven bits with the high bit
    // set for "more follows", then the 2 left over.
    do {
        const auto low = static_cast<std::uint8_t>(v & 0x7f);
        v >>= 7;
        out.push_back(static_cast<std::uint8_t>(low | (v ? 0x80 : 0)));
    } while (v);
}

RecordedEvents::RecordedEvents(std::initializer_list<RecordedEvent> events) {
    for (const RecordedEvent& e : events) push_back(e);
}

void RecordedEvents::push_back(const RecordedEvent& e) {
    if (e.frame < last_.frame) throw std::invalid_argument("a recorded event comes before the one recorded last");
    const bool same = e.control == last_.control;
    // A gap of up to 7 frames on the same control fits one byte: a Click between frames, 3 frames
    // later, is 48 + 8 + 2 = 58.
    AppendVarint(bytes_, (static_cast<std::uint64_t>(e.frame - last_.frame) << 4) | (same ? 8u : 0u) |
                             (e.inFrame ? 4u : 0u) | static_cast<std::uint8_t>(e.action));
    if (!same) AppendVarint(bytes_, e.control);
    last_ = e;
    ++count_;
}

RecordedEvents::const_iterator::const_iterator(const std::vector<std::uint8_t>* bytes, std::size_t at)
    : bytes_(bytes), at_(at), next_(at) {
    if (at_ < bytes_->size()) Read();
}

void RecordedEvents::const_iterator::Read() {
    const std::uint64_t head = ReadVarint(*bytes_, next_);
    event_.frame += static_cast<long>(head >> 4);
    event_.inFrame = (head & 4) != 0;
    event_.action = static_cast<ControlAction>(head & 3);
    if (!(head & 8)) event_.control = static_cast<std::uint32_t>(ReadVarint(*bytes_, next_));
}

RecordedEvents::const_iterator& RecordedEvents::const_iterator::operator++() {
    // Past the last event at_ equals the buffer's size, which is what end() compares equal to.
    at_ = next_;
    if (at_ < bytes_->size()) Read();
    return *this;
}

}  // namespace platform
