#include "platform/audio/sdl_audio_device.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstring>

namespace platform {
namespace {

void Silent(const char*, int, const char*, int, const char*, ...) {}

// Where there is no sound card, ALSA prints its own complaints to the terminal while SDL looks
// for one; the game tells the player once, itself. The library stays loaded for the handler.
void QuietAlsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    void* symbol = dlsym(alsa, "snd_lib_error_set_handler");
    if (!symbol) return;
    SetHandler set;
    std::memcpy(&set, &symbol, sizeof set);
    set(&Silent);
}

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::shared_ptr<AudioMixer> mixer, std::string& error) {
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice(mixer));
    SDL_AudioSpec want{};
    want.freq = mixer->sampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kBufferFrames;
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = device.get();
    SDL_AudioSpec have{};
    // The mixer renders at its own rate and in stereo float; SDL converts if the card wants else.
    device->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (device->device_ == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    if (have.samples > kBufferFrames) {
        SDL_CloseAudioDevice(device->device_);
        device->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device->device_ == 0) {
            error = SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return nullptr;
        }
    }
    SDL_PauseAudioDevice(device->device_, 0);
    return device;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Callback(void* self, unsigned char* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    device->mixer_->Render(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

}  // namespace platform
