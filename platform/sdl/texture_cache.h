#pragma once
// Textures of the painted sprites for one SDL renderer, uploaded on first use, one per mip
// level actually drawn, and dropped when the art changes.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

class OpaqueRuns;
class PixelCanvas;

struct SpriteTexture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;  // of level 0, in texels
    const OpaqueRuns* opaque = nullptr;  // for the software renderer, of a texture made to size
};

class TextureCache {
public:
    explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The sprite's texture for drawing it `screenPixels` tall on screen: the mip level whose
    // size is nearest above that, so minified art stays smooth with any renderer.
    [[nodiscard]] SpriteTexture Get(const std::string& sprite, float screenPixels);
    // The sprite resampled once to exactly `width` x `height` texels, to be copied unscaled;
    // on the software renderer, with its runs of opaque texels.
    [[nodiscard]] SpriteTexture GetSized(const std::string& sprite, int width, int height);
    [[nodiscard]] std::size_t size() const { return entries_.size(); }
    void Clear();

    // An ARGB8888 texture of the canvas (the software renderer's own format: no conversion
    // per draw). The caller owns it.
    [[nodiscard]] static SDL_Texture* Upload(SDL_Renderer* renderer, const PixelCanvas& canvas);

private:
    void ForgetIfArtChanged();
    struct Entry {
        int width = 0, height = 0;
        std::vector<SDL_Texture*> levels;
    };
    SDL_Renderer* renderer_;
    std::unordered_map<std::string, Entry> entries_;
    struct Sized {
        SpriteTexture texture;
        std::unique_ptr<OpaqueRuns> opaque;
    };
    std::unordered_map<std::string, Sized> sized_;
    std::string sizedKey_;
    std::uint64_t revision_ = 0;
};

}  // namespace platform
