#include "platform/sdl/window_runner.h"

#include <SDL.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "platform/core/log.h"
#include "platform/loop/drivers.h"
#include "platform/loop/frame_loop.h"
#include "platform/render/sprite_art.h"
#include "platform/scene/scene.h"
#include "platform/sdl/input_router.h"
#include "platform/sdl/surface_raster.h"

namespace platform {
namespace {

struct SdlWindow {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    ~SdlWindow() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
    }
};

bool Open(SdlWindow& w, const WindowOptions& options, bool vsync, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return false;
    }
    // Controllers are a bonus: the game plays without them.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::Info(std::string("No game controller support: ") + SDL_GetError());
    // Without a display SDL falls back to drivers that show nothing; a window there is no
    // window at all, unless someone asked for that driver.
    const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        error = "no display found";
        return false;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // X11 shows a software renderer's frame through shared memory; left to itself, SDL would
    // put a second, OpenGL renderer behind the window surface, a core's worth of work with a
    // software OpenGL. The environment can still ask for it.
    if (driver == "x11") SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    w.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w.window) {
        error = SDL_GetError();
        return false;
    }
    const Uint32 sync = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_ACCELERATED | sync);
    if (!w.renderer) w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
    if (!w.renderer) {
        error = SDL_GetError();
        return false;
    }
    return true;
}

// How long each frame's work took (input, the frame's game code, drawing, showing), counted in
// tenths of a millisecond so that keeping count allocates nothing; logged when the window closes.
class FrameWork {
public:
    void Begin() { start_ = Clock::now(); }
    void End() {
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start_).count();
        ++counts_[std::min(counts_.size() - 1, static_cast<std::size_t>(ms * 10))];
        ++frames_;
        worst_ = std::max(worst_, ms);
    }
    void Report() const {
        if (frames_ == 0) return;
        char line[160];
        std::snprintf(line, sizeof line, "Frame work in the window: median %.1f ms, p99 %.1f ms, worst %.1f ms over %ld frames",
                      Share(0.5), Share(0.99), worst_, frames_);
        Log::Info(line);
    }

private:
    using Clock = std::chrono::steady_clock;
    // The upper edge of the bin the share `q` of frames reaches.
    [[nodiscard]] double Share(double q) const {
        long seen = 0;
        for (std::size_t i = 0; i < counts_.size(); ++i)
            if ((seen += counts_[i]) >= static_cast<long>(q * static_cast<double>(frames_))) return static_cast<double>(i + 1) / 10;
        return worst_;
    }
    Clock::time_point start_;
    std::array<long, 2000> counts_{};  // the last bin holds every frame of 200 ms or more
    long frames_ = 0;
    double worst_ = 0;
};

}  // namespace

bool RunInWindow(Scene& scene, FrameLoop& loop, const WindowOptions& options, std::string& error) {
    Time& time = scene.time();
    SdlWindow w;
    if (!Open(w, options, time.vSync, error)) return false;
    bool vsync = time.vSync;
    std::optional<ArtPainter> painter;
    if (!options.paintAhead.empty()) painter.emplace(options.paintAhead);
    SceneRenderer renderer(w.renderer, options.render);
    InputRouter input(scene);
    input.holdControl = options.holdControl;
    input.onKey = options.onKey;
    input.onFocusLost = options.onFocusLost;
    input.onControllerUnplugged = options.onControllerUnplugged;
    input.onDeviceChanged = [&scene](InputDevice device) { ShowInputHints(scene, device); };
    ShowInputHints(scene, input.lastDevice());
    input.onToggleDebug = [&renderer] { renderer.debugView = !renderer.debugView; };
    input.onToggleFullscreen = [&time] { time.fullscreen = !time.fullscreen; };
    bool fullscreen = false;

    const bool software = IsSoftwareRenderer(w.renderer);
    FrameWork work;
    loop.SetRenderHook([&](float alpha) {
        // SDL's software renderer draws to the window's surface, which is new after a resize.
        if (software) renderer.SetTarget(SDL_GetWindowSurface(w.window));
        renderer.Draw(scene, alpha, options.worldToDraw ? options.worldToDraw(alpha) : nullptr);
        SDL_RenderPresent(w.renderer);
        work.End();
    });
    RealtimeDriver driver(loop);
    driver.Run([&] {
        work.Begin();
        int dw = 0, dh = 0, ww = 0, wh = 0;
        SDL_GetRendererOutputSize(w.renderer, &dw, &dh);
        SDL_GetWindowSize(w.window, &ww, &wh);
        input.SetScreen({static_cast<float>(dw), static_cast<float>(dh)},
                        {static_cast<float>(ww), static_cast<float>(wh)});
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) {
                input.ReleaseAll();
                time.quitRequested = true;
                return false;
            }
            if (!options.watchOnly) input.HandleEvent(e);
        }
        if (time.fullscreen != fullscreen) {
            fullscreen = time.fullscreen;
            SDL_SetWindowFullscreen(w.window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        }
        if (time.vSync != vsync) {
            vsync = time.vSync;
            SDL_RenderSetVSync(w.renderer, vsync ? 1 : 0);
        }
        if (options.beforeFrame) options.beforeFrame();
        return !time.quitRequested;  // a quit asked for before the frame runs no further frame
    }, options.frameTime);
    loop.SetRenderHook({});
    work.Report();
    time.quitRequested = true;
    scene.Quit();
    return true;
}

}  // namespace platform
