/*
 * Recording swaps each control's handlers for wrappers that note the event and then run the
 * original, while playback calls those handlers itself when an event's moment comes. Both number
 * the controls through a ControlDirectory, so an event's index finds the same control only if both
 * sessions make their controls in the same order. An event's moment is its frame plus whether it
 * came inside that frame, so playback looks twice per frame, from BeforeFrame and from Update.
 */
#include "app/input_recording.h"

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "skyswing_version.h"

namespace skyswing {

std::string GameVersion() { return std::string("skyswing ") + SKYSWING_VERSION; }

std::size_t ControlDirectory::Refresh(platform::Scene& scene) {
    const std::size_t first = controls_.size();
    // Called every frame: look only when components were added since the last look.
    if (scene.componentsAdded() == seenAdded_ && first > 0) return first;
    seenAdded_ = scene.componentsAdded();
    scene.ForEachObjectOfType<platform::UIButton>(
        [this](platform::UIButton& c) {
            // try_emplace leaves an address already listed as it was. The handle in its entry then
            // tells the same control from a new one at a reused address, which gets the next free
            // number while the old number stays taken.
            auto [at, fresh] = listed_.try_emplace(&c, controls_.size());
            if (!fresh && controls_[at->second].Get() == &c) return;
            at->second = controls_.size();
            controls_.emplace_back(&c);
        },
        true);
    return first;
}

platform::UIButton* ControlDirectory::At(std::size_t index) const {
    return index < controls_.size() ? controls_[index].Get() : nullptr;
}

void InputRecorder::Attach() {
    if (!recording) return;
    const std::size_t first = directory_.Refresh(scene());
    // Starting at the first new control keeps a handler from being wrapped twice, which would note
    // one click as two events.
    for (std::size_t i = first; i < directory_.size(); ++i) {
        platform::UIButton* c = directory_.At(i);
        recording->controls.push_back(c->gameObject().name());
        auto wrap = [this, i](std::function<void()>& slot, ControlAction action) {
            if (!slot) return;
            // The event is noted before the handler runs, so whatever the handler sets off in turn
            // is recorded after it.
            slot = [this, i, action, inner = slot] {
                Note(i, action);
                inner();
            };
        };
        wrap(c->onPointerDown, ControlAction::Press);
        wrap(c->onPointerUp, ControlAction::Release);
        wrap(c->onClick, ControlAction::Click);
    }
}

void InputRecorder::Note(std::size_t control, ControlAction action) {
    const long frame = time().frameCount;
    // After this frame's late update the frame is over: what comes now comes between frames.
    recording->events.push_back({frame, frame > lastLateFrame_, static_cast<std::uint32_t>(control), action});
}

void InputRecorder::Update() {
    if (!recording) return;
    recording->AddFrame(time().realDeltaTime);
    Attach();
}

void InputRecorder::LateUpdate() { lastLateFrame_ = time().frameCount; }

void InputPlayback::Apply(bool inFrame) {
    if (!recording || !error_.empty()) return;
    directory_.Refresh(scene());
    const long frame = time().frameCount;
    if (!started_) {
        next_ = recording->events.begin();
        started_ = true;
    }
    while (next_ != recording->events.end()) {
        const RecordedEvent e = *next_;
        // Within a frame the player's moves come first, then the input before the next frame.
        const bool missed = e.frame < frame || (e.frame == frame && e.inFrame && !inFrame);
        // An event for frame 10, inside the frame, is missed once BeforeFrame runs at count 10 or
        // anything runs at 11.
        if (missed) {
            error_ = "the playback lost its place in the recording";
            return;
        }
        if (e.frame != frame || e.inFrame != inFrame) return;
        // Moved on before the handler is called, so the event is used up whatever the handler
        // does.
        ++next_;
        platform::UIButton* c = directory_.At(e.control);
        if (!c || c->gameObject().name() != recording->controls[e.control]) {
            error_ = "the recording presses \"" + recording->controls[e.control] + "\", which this game does not have there";
            return;
        }
        std::function<void()>& slot =
            e.action == ControlAction::Press ? c->onPointerDown : e.action == ControlAction::Release ? c->onPointerUp : c->onClick;
        if (slot) slot();
    }
}

void InputPlayback::BeforeFrame() { Apply(false); }
void InputPlayback::Update() { Apply(true); }

}  // namespace skyswing
