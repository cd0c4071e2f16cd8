#pragma once
// Frames drawn without a display: SDL's software renderer into a memory surface, saved as PNG.
#include <SDL.h>

#include <memory>
#include <string>

#include "platform/sdl/scene_renderer.h"

namespace platform {

class Scene;

class OffscreenRenderer {
public:
    OffscreenRenderer(int width, int height, RenderSettings settings);
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    // False (with `error()` set) when SDL could not make the surface or the renderer.
    [[nodiscard]] bool ok() const { return scene_ != nullptr; }
    [[nodiscard]] const std::string& error() const { return error_; }
    void Draw(const Scene& scene, float alpha, const Scene* world = nullptr);
    bool SavePng(const std::string& path, std::string& error) const;

    [[nodiscard]] SceneRenderer& renderer() { return *scene_; }
    [[nodiscard]] SDL_Surface* surface() const { return surface_; }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<SceneRenderer> scene_;
    std::string error_;
};

}  // namespace platform
