/*
 * Draws frames with SDL's software renderer into a memory surface and writes them out as PNG. The
 * constructor builds a chain of surface, SDL renderer and scene renderer, and stops at the first
 * failure with error_ filled in; a null scene_ then marks the object as unusable, which Draw and
 * SavePng both check. The usual order is Draw and then SavePng, which encodes whatever the surface
 * holds at that moment.
 */
#include "platform/sdl/offscreen_renderer.h"

#include <SDL_image.h>

#include <cstdint>
#include <system_error>
#include <vector>

#include "platform/core/atomic_file.h"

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
    scene_->SetTarget(surface_);
}

OffscreenRenderer::~OffscreenRenderer() {
    // Goes in the reverse order of creation: the scene renderer works through sdl_, and sdl_ draws
    // into surface_, so each goes before what it uses.
    scene_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
}

void OffscreenRenderer::Draw(const Scene& scene, float alpha, const Scene* world) {
    if (!scene_) return;
    scene_->Draw(scene, alpha, world);
    // SDL may queue draw commands; the flush makes them reach the surface before its pixels are
    // read.
    SDL_RenderFlush(sdl_);
}

bool OffscreenRenderer::SavePng(const std::string& path, std::string& error) const {
    if (!scene_) {
        error = error_;
        return false;
    }
    // Encoded in memory first, so that a failing disk is reported rather than left as a cut file.
    std::vector<std::uint8_t> png;
    SDL_RWops* sink = SDL_AllocRW();
    if (!sink) {
        error = std::string("could not encode the PNG: ") + SDL_GetError();
        return false;
    }
    sink->type = SDL_RWOPS_UNKNOWN;
    sink->hidden.unknown.data1 = &png;
    sink->size = [](SDL_RWops* rw) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::vector<std::uint8_t>*>(rw->hidden.unknown.data1)->size());
    };
    sink->seek = [](SDL_RWops* rw, Sint64, int) -> Sint64 { return rw->size(rw); };  // appending only
    sink->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    sink->write = [](SDL_RWops* rw, const void* data, size_t size, size_t count) -> size_t {
        auto* out = static_cast<std::vector<std::uint8_t>*>(rw->hidden.unknown.data1);
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        out->insert(out->end(), bytes, bytes + size * count);
        return count;
    };
    sink->close = [](SDL_RWops* rw) {
        SDL_FreeRW(rw);
        return 0;
    };
    // The last argument hands the sink over to SDL_image, which closes it, so the close callback
    // above frees it and no path below has to.
    if (IMG_SavePNG_RW(surface_, sink, 1) != 0) {
        error = std::string("could not encode the PNG: ") + IMG_GetError();
        return false;
    }
    try {
        WriteOutputFile(path, png);
    } catch (const std::system_error& e) {
        error = e.what();
        return false;
    }
    return true;
}

}  // namespace platform
