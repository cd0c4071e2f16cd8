#pragma once
// Timed routines as C++20 coroutines. A routine is a member function returning Routine that
// co_awaits one of the waits below; the scene resumes it in the frame loop (after Update).
//
//   Routine Door::OpenSlowly() {
//       PlayCreak();
//       co_await WaitSeconds{0};   // resumes on a later frame, never in the same call
//       ...
//   }
//
// Started with Component::StartRoutine, it runs at once up to its first wait.
#include <coroutine>
#include <exception>
#include <string>
#include <utility>

#include "platform/scene/recycled_memory.h"

namespace platform {

// Waits this many seconds of game time (scaled; stands still at time scale 0).
struct WaitSeconds {
    float seconds = 0;
};
// Waits this many seconds of real time, whatever the time scale.
struct WaitRealSeconds {
    float seconds = 0;
};
// Waits until the next frame.
struct NextFrame {};

enum class WaitKind { None, GameTime, RealTime, Frame };

struct WaitRequest {
    WaitKind kind = WaitKind::None;
    float seconds = 0;
};

class Routine {
public:
    struct promise_type {
        WaitRequest wait;
        std::exception_ptr failure;  // what ended the routine early, if it threw

        // Frames come from a pool, so starting a routine in steady play allocates nothing.
        static void* operator new(std::size_t size) { return recycled::Take(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { recycled::Give(frame, size); }

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        // A routine that throws ends there; its owner's scene reports why and carries on.
        void unhandled_exception() { failure = std::current_exception(); }

        std::suspend_always await_transform(WaitSeconds w) {
            wait = {WaitKind::GameTime, w.seconds};
            return {};
        }
        std::suspend_always await_transform(WaitRealSeconds w) {
            wait = {WaitKind::RealTime, w.seconds};
            return {};
        }
        std::suspend_always await_transform(NextFrame) {
            wait = {WaitKind::Frame, 0};
            return {};
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    [[nodiscard]] bool Valid() const { return static_cast<bool>(handle_); }
    [[nodiscard]] bool Done() const { return !handle_ || handle_.done(); }
    // The message of the exception that ended the routine, or empty when none did.
    [[nodiscard]] std::string Failure() const {
        if (!handle_ || !handle_.promise().failure) return {};
        try {
            std::rethrow_exception(handle_.promise().failure);
        } catch (const std::exception& e) {
            return e.what()[0] ? e.what() : "an exception";
        } catch (...) {
            return "an exception of unknown type";
        }
    }
    // Runs up to the next wait; returns that wait.
    WaitRequest Resume() {
        handle_.promise().wait = {};
        handle_.resume();
        return handle_.done() ? WaitRequest{} : handle_.promise().wait;
    }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

}  // namespace platform
