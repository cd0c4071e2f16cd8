#include "platform/sdl/offscreen_renderer.h"

#include <SDL_image.h>

namespace platform {

OffscreenRenderer::OffscreenRenderer(int width, int height, RenderSettings settings) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
        error_ = std::string("could not make a ") + std::to_string(width) + "x" + std::to_string(height) +
                 " image: " + SDL_GetError();
        return;
    }
    sdl_ = SDL_CreateSoftwareRenderer(surface_);
    if (!sdl_) {
        error_ = std::string("could not start the software renderer: ") + SDL_GetError();
        return;
    }
    scene_ = std::make_unique<SceneRenderer>(sdl_, std::move(settings));
}

OffscreenRenderer::~OffscreenRenderer() {
    scene_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
}

void OffscreenRenderer::Draw(const Scene& scene, float alpha) {
    if (!scene_) return;
    scene_->Draw(scene, alpha);
    SDL_RenderFlush(sdl_);
}

bool OffscreenRenderer::SavePng(const std::string& path, std::string& error) const {
    if (!scene_) {
        error = error_;
        return false;
    }
    if (IMG_SavePNG(surface_, path.c_str()) != 0) {
        error = "could not write " + path + ": " + IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace platform
