#pragma once
// A recording's control events, kept as its file keeps them: each one the frames since the one
// before, its kind, and its control only when that changes, a byte or two in all. A session's
// events grow as long as it runs; kept this way an hour of them costs kilobytes, not the
// megabytes the plain records would.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <span>
#include <vector>

namespace platform {

enum class ControlAction : std::uint8_t { Press = 0, Release = 1, Click = 2 };

struct RecordedEvent {
    long frame = 0;        // the frame count when it came
    bool inFrame = false;  // during that frame (the built-in player), not between frames (input)
    std::uint32_t control = 0;  // index into Recording::controls
    ControlAction action = ControlAction::Click;
    bool operator==(const RecordedEvent&) const = default;
};

// Appends `v` as a little-endian base-128 number, as the recording's file writes counts.
void AppendVarint(std::vector<std::uint8_t>& out, std::uint64_t v);

class RecordedEvents {
public:
    RecordedEvents() = default;
    RecordedEvents(std::initializer_list<RecordedEvent> events);

    // Events come in frame order; throws std::invalid_argument for one earlier than the last.
    void push_back(const RecordedEvent& e);
    void clear() { *this = {}; }
    [[nodiscard]] std::size_t size() const { return count_; }
    [[nodiscard]] bool empty() const { return count_ == 0; }
    // The events as the recording's file writes them.
    [[nodiscard]] std::span<const std::uint8_t> bytes() const { return bytes_; }

    class const_iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = RecordedEvent;
        using difference_type = std::ptrdiff_t;
        using pointer = const RecordedEvent*;
        using reference = const RecordedEvent&;

        const_iterator() = default;
        reference operator*() const { return event_; }
        pointer operator->() const { return &event_; }
        const_iterator& operator++();
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const const_iterator& o) const { return at_ == o.at_; }

    private:
        friend class RecordedEvents;
        const_iterator(const std::vector<std::uint8_t>* bytes, std::size_t at);
        void Read();

        const std::vector<std::uint8_t>* bytes_ = nullptr;
        std::size_t at_ = 0, next_ = 0;  // where this event begins and the next one
        RecordedEvent event_;
    };
    [[nodiscard]] const_iterator begin() const { return {&bytes_, 0}; }
    [[nodiscard]] const_iterator end() const { return {&bytes_, bytes_.size()}; }

    // The same events, in the same order.
    bool operator==(const RecordedEvents& o) const { return count_ == o.count_ && bytes_ == o.bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t count_ = 0;
    RecordedEvent last_;  // the frame and control the next one is told from
};

}  // namespace platform
