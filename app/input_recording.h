#pragma once
// Records a session's control events into a Recording and plays them back. Every press,
// release and click reaches the game through a control (the hold button, the menu's and
// panels' controls), from the window, the keys or the built-in player alike, so recording the
// controls records the session. Controls are known by the order the game made them in.
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/replay/recording.h"
#include "platform/scene/component.h"
#include "platform/ui/ui_components.h"

namespace skyswing {

using platform::ControlAction;
using platform::RecordedEvent;
using platform::Recording;

// The version a recording must carry to be played back.
[[nodiscard]] std::string GameVersion();

// The scene's controls, each with a lasting number: the order they were first seen in.
class ControlDirectory {
public:
    // Adds the controls made since the last look; returns the index of the first new one.
    std::size_t Refresh(platform::Scene& scene);
    [[nodiscard]] platform::UIButton* At(std::size_t index) const;
    [[nodiscard]] std::size_t size() const { return controls_.size(); }

private:
    std::vector<platform::Handle<platform::UIButton>> controls_;
    // Where each address was last listed: a control is known when that entry still holds it
    // (a new control may take the address of one that is gone).
    std::unordered_map<const platform::UIButton*, std::size_t> listed_;
    std::uint64_t seenAdded_ = 0;  // the scene's component count at the last look
};

class InputRecorder : public platform::Component {
public:
    Recording* recording = nullptr;

    // Wraps the controls there are now; the app calls it before the first frame so input that
    // comes before it is heard too.
    void Attach();
    void Update() override;
    void LateUpdate() override;

private:
    void Note(std::size_t control, ControlAction action);

    ControlDirectory directory_;
    long lastLateFrame_ = 0;
};

// Plays a recording's events through the same controls, each at the moment it came.
class InputPlayback : public platform::Component {
public:
    const Recording* recording = nullptr;

    // The events due between the frame just run and the next; the app calls it before each frame.
    void BeforeFrame();
    void Update() override;
    // Set when the recording names a control this game does not have where it says.
    [[nodiscard]] const std::string& error() const { return error_; }

private:
    void Apply(bool inFrame);

    ControlDirectory directory_;
    platform::RecordedEvents::const_iterator next_;
    bool started_ = false;
    std::string error_;
};

}  // namespace skyswing
