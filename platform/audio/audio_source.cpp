/*
 * Owns at most one source in the mixer of the current output and forwards playback to it.
 * SetOutput creates that source and stores its id; while the id is -1, playback calls do nothing
 * and volume and pitch are only remembered, to be applied when a source is created.
 */
#include "platform/audio/audio_source.h"

#include "platform/scene/game_object.h"

namespace platform {

AudioSource::~AudioSource() { Release(); }

void AudioSource::Release() {
    if (output_.mixer && id_ >= 0) output_.mixer->DestroySource(id_);
    // Cleared so that later calls do not reach the destroyed source.
    id_ = -1;
}

void AudioSource::SetOutput(AudioMixerGroup group) {
    // Must come before the assignment, because the old source has to be destroyed through the old
    // mixer.
    Release();
    output_ = std::move(group);
    if (!output_.mixer) return;
    id_ = output_.mixer->CreateSource(output_.index);
    output_.mixer->SetSourceVolume(id_, volume_);
    output_.mixer->SetSourcePitch(id_, pitch_);
}

void AudioSource::SetVolume(float volume) {
    volume_ = volume;
    if (id_ >= 0) output_.mixer->SetSourceVolume(id_, volume);
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = pitch;
    if (id_ >= 0) output_.mixer->SetSourcePitch(id_, pitch);
}

void AudioSource::Play() {
    if (id_ >= 0) output_.mixer->Play(id_, clip, loop, time);
}

void AudioSource::PlayScheduled(double dspTime) {
    if (id_ >= 0) output_.mixer->Play(id_, clip, loop, time, dspTime);
}

void AudioSource::Stop() {
    if (id_ >= 0) output_.mixer->Stop(id_);
}

void AudioSource::PlayOneShot(const ClipRef& oneShot, float volumeScale) {
    if (id_ >= 0) output_.mixer->PlayOneShot(id_, oneShot, volumeScale);
}

bool AudioSource::isPlaying() const { return id_ >= 0 && output_.mixer->IsPlaying(id_); }

void AudioSource::OnLoad() {
    if (playOnLoad && gameObject().activeInHierarchy()) Play();
}

// A source whose object goes inactive falls silent, as its sounds belong to that object.
void AudioSource::OnDisable() { Stop(); }

}  // namespace platform
