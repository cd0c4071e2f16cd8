#pragma once
// Where the mixer's output goes: a sound card that pulls buffers on its own thread, or an
// offline renderer that the frame loop pushes forward by the real time each frame took.
namespace platform {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Called once a frame on the main thread with the frame's real length.
    virtual void Pump(double realSeconds) = 0;
};

}  // namespace platform
