/*
 * Plays the character's sounds from small components that share one object. The flip and rope
 * sounds poll the Player each frame and keep a flag, so a state that lasts many frames sounds
 * once; death reacts to collisions, and steps to calls of RunAudio. Three of them pick their audio
 * source by position, so the order of sources on the object must stay as it is.
 */
#include "audio/player_sounds.h"

#include <cmath>

#include "platform/physics/collider2d.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "player/player.h"

namespace skyswing {

AudioSources SourcesOf(const platform::Component& c) {
    AudioSources out;
    c.gameObject().ForEachComponent<platform::AudioSource>([&](platform::AudioSource& s) { out.emplace_back(&s); });
    return out;
}

platform::ClipRef DrawClip(const platform::Component& c, const std::vector<platform::ClipRef>& clips, int from) {
    const int n = static_cast<int>(clips.size());
    // Covers an empty list and a list with nothing from `from` on, before a random number is
    // drawn.
    if (from >= n) return nullptr;
    return clips[static_cast<std::size_t>(c.scene().cosmeticRandom().Range(from, n))];
}

namespace {

// Too few sources give a null handle, which the players of sounds test before use.
platform::Handle<platform::AudioSource> Nth(const AudioSources& s, std::size_t i) {
    return i < s.size() ? s[i] : nullptr;
}

}  // namespace

void FlipAudioScript::Start() {
    player = gameObject().GetComponent<Player>();
    sources = SourcesOf(*this);
    source = Nth(sources, 0);
}

void FlipAudioScript::Update() {
    if (!player) return;
    if (!player->canJump && !hasJumped) {
        hasJumped = true;
        if (!source) return;
        source->SetPitch(scene().cosmeticRandom().Range(0.9f, 1.15f));
        source->PlayOneShot(DrawClip(*this, clipArray));
    } else if (player->canJump && hasJumped) {
        hasJumped = false;
    }
}

void GrappleAudioScript::Start() {
    playerScript = gameObject().GetComponent<Player>();
    sources = SourcesOf(*this);
    source = Nth(sources, 1);
    baseWhip = grappleAudioArray.empty() ? nullptr : grappleAudioArray[0];
}

void GrappleAudioScript::Update() {
    if (!playerScript) return;
    if (playerScript->ropeActive && !hasGrappled) {
        hasGrappled = true;
        const platform::Vec3 point{playerScript->hit.point.x, playerScript->hit.point.y, 0};
        // The last ray of the sweep found nothing: the rope counts as 25 long.
        ropeLength = point.Length() <= 0.00001f ? 25 : platform::Distance(transform().position(), point);
        // Length 25 gives 1.2, and each further unit takes off 0.007: 75 gives 0.85. Below 25 the
        // pitch rises past 1.2, so 5 gives 1.34.
        pitch = 1.2f - (ropeLength - 25) * 0.007f;
        if (!source) return;
        source->SetPitch(pitch);
        source->PlayOneShot(baseWhip);
        // Starting at 1 leaves out the base whip, which has just been played; the variation sounds
        // over it at the same pitch.
        source->PlayOneShot(DrawClip(*this, grappleAudioArray, 1));
    } else if (!playerScript->ropeActive && hasGrappled) {
        hasGrappled = false;
    }
}

void PlayerDeathAudioScript::Start() {
    sources = SourcesOf(*this);
    source = Nth(sources, 2);
}

void PlayerDeathAudioScript::OnCollisionEnter(const platform::Collision2D& collision) {
    if (!collision.collider) return;
    const platform::GameObject& other = collision.collider->gameObject();
    // The flag is set even when the source or clip is absent, so the death still counts as
    // sounded.
    auto play = [this](std::size_t clip) {
        isDead = true;
        if (source && clip < deathClips.size()) source->PlayOneShot(deathClips[clip]);
    };
    if (other.CompareTag("Ground") && !isDead) play(0);
    // The flag is tested again because the line above may just have set it; a wall hit after a
    // ground hit stays silent.
    if (other.CompareTag("Wall") && !isDead) play(1);
}

void NavigationAudioScript::Start() { source = gameObject().GetComponent<platform::AudioSource>(); }

void NavigationAudioScript::RunAudio() {
    if (!source) return;
    // A new pitch for each step, between 0.95 and 1.15, keeps repeated clips from sounding
    // identical.
    source->SetPitch(scene().cosmeticRandom().Range(0.95f, 1.15f));
    source->PlayOneShot(DrawClip(*this, runClips));
}

}  // namespace skyswing
