/*
 * Gives each input test a fresh scene, a router over it and makers of synthetic SDL events. SetUp
 * builds the controls and wires the callbacks before a test body sends anything, so the order of
 * strings in the log is the order in which the router called back. Tests compare that log whole,
 * which catches extra calls as well as absent ones.
 */
#pragma once
// A screen with a pause control at the top right and the game's hold control at the bottom
// right, and an input router over it whose every callback appends to one log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/scene.h"
#include "platform/sdl/input_router.h"
#include "scene/ui_kit.h"

namespace platform {

struct InputFixture : ::testing::Test {
    // Declared before the router, which is constructed from it and, by C++ member order, is
    // destroyed first.
    Scene scene;
    InputRouter router{scene};
    std::vector<std::string> log;
    UIButton* pause = nullptr;
    UIButton* hold = nullptr;
    // Centres worked out from the layout in SetUp: pause is 84 wide and 30 in from the right edge,
    // so x is 1280 - 30 - 42 = 1208 and y is 30 + 42 = 72. A change to the layout numbers must be
    // made here too.
    const Vec2 onPause{1280 - 30 - 42, 30 + 42};
    const Vec2 onHold{1280 - 40 - 85, 720 - 40 - 85};
    // Outside both controls: hold begins at x = 1280 - 40 - 170 = 1070.
    const Vec2 elsewhere{400, 400};

    void SetUp() override {
        auto& canvas = skyswing::ui::FullScreen(scene, nullptr, "Canvas");
        pause = &skyswing::ui::Control(scene, &canvas, "Pause", {{1, 0}, {-30, 30}, {84, 84}}, "ui/pause", "",
                                       [this] { log.push_back("pause click"); });
        pause->onPointerDown = [this] { log.push_back("pause down"); };
        pause->onPointerUp = [this] { log.push_back("pause up"); };
        auto& holdObject = skyswing::ui::Panel(scene, &canvas, "Hold", {{1, 1}, {-40, -40}, {170, 170}});
        skyswing::ui::AddImage(holdObject, "ui/hold").raycastTarget = true;
        hold = &holdObject.AddComponent<UIButton>();
        hold->onPointerDown = [this] { log.push_back("hold down"); };
        hold->onPointerUp = [this] { log.push_back("hold up"); };
        // Returns the pointer even when the object is inactive, so tests that switch it off rely
        // on the router to check that.
        router.holdControl = [this] { return hold; };
        router.onKey = [this](const std::string& key) { log.push_back("key " + key); };
        router.onToggleFullscreen = [this] { log.push_back("fullscreen"); };
        router.onToggleDebug = [this] { log.push_back("debug"); };
        // Drawable and window have equal sizes here, so event points are pixels unless a test
        // calls this again.
        router.SetScreen({1280, 720}, {1280, 720});
    }

    static SDL_Event Key(SDL_Keycode code, bool down, bool repeat = false, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = code;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }
    static SDL_Event Mouse(bool down, Vec2 p, Uint32 which = 0) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
        e.button.x = static_cast<Sint32>(p.x);
        e.button.y = static_cast<Sint32>(p.y);
        return e;
    }
    static SDL_Event Finger(bool down, SDL_FingerID id, Vec2 p) {
        SDL_Event e{};
        e.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
        e.tfinger.fingerId = id;
        // SDL reports touches as fractions of the window, so x = 400 becomes 400 / 1280 = 0.3125.
        e.tfinger.x = p.x / 1280;
        e.tfinger.y = p.y / 720;
        return e;
    }
    using V = std::vector<std::string>;
};

}  // namespace platform
