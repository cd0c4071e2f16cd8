#pragma once
// The character's sounds: the flip, the rope's whip pitched by its length, the death thud and
// the running steps. The character's object carries three audio sources for them, in the order
// flip, rope, death.
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/recycled_memory.h"

namespace platform {
struct Collision2D;
}

namespace skyswing {

// A component's sound sources, found once as it starts (in recycled memory: drones come and go).
using AudioSources = platform::recycled::Vector<platform::Handle<platform::AudioSource>>;

class Player;

// One sound per flip or jump: it plays when `canJump` falls and re-arms when it returns.
class FlipAudioScript : public platform::Component {
public:
    platform::Handle<Player> player;
    AudioSources sources;
    platform::Handle<platform::AudioSource> source;
    bool hasJumped = false;
    std::vector<platform::ClipRef> clipArray;

    void Start() override;
    void Update() override;
};

// The whip as the rope attaches: higher for a short rope, lower for a long one.
class GrappleAudioScript : public platform::Component {
public:
    platform::Handle<Player> playerScript;
    std::vector<platform::ClipRef> grappleAudioArray;  // [0] the base whip, then the variations
    AudioSources sources;
    platform::Handle<platform::AudioSource> source;
    platform::ClipRef baseWhip;
    bool hasGrappled = false;
    float ropeLength = 0;
    float pitch = 0;

    void Start() override;
    void Update() override;
};

// The first deadly hit after a re-arm sounds; later ones stay silent until RespawnBool.
class PlayerDeathAudioScript : public platform::Component {
public:
    std::vector<platform::ClipRef> deathClips;  // [0] the ground, [1] a wall
    AudioSources sources;
    platform::Handle<platform::AudioSource> source;
    bool isDead = false;

    void Start() override;
    void OnCollisionEnter(const platform::Collision2D& collision) override;
    void RespawnBool() { isDead = false; }
};

// A step, called by the running animation.
class NavigationAudioScript : public platform::Component {
public:
    platform::Handle<platform::AudioSource> source;
    std::vector<platform::ClipRef> runClips;

    void Start() override;
    void RunAudio();
};

// All audio sources of the component's object, in order.
AudioSources SourcesOf(const platform::Component& c);
// A clip drawn from `clips[from]` up to the end; null when there is none to draw.
platform::ClipRef DrawClip(const platform::Component& c, const std::vector<platform::ClipRef>& clips, int from = 0);

}  // namespace skyswing
