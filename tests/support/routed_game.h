#pragma once
// The real scene with the window's input router in front of it: clicks, keys and controller
// buttons arrive as SDL events, as they do in a window.
#include <SDL.h>

#include <memory>
#include <string>

#include "app/key_bindings.h"
#include "platform/sdl/input_router.h"
#include "platform/sdl/ui_layout.h"
#include "platform/ui/input_hint.h"
#include "platform/ui/ui_components.h"
#include "tests/support/game_fixture.h"

namespace gameplay {

class RoutedGameTest : public GameTest {
protected:
    void BuildAndRoute(std::uint64_t seed = 1) {
        router_.reset();
        ASSERT_TRUE(Build("", seed));
        router_ = std::make_unique<platform::InputRouter>(scene());
        router_->onKey = [this](const std::string& key) { skyswing::HandleGameKey(scene(), key); };
        router_->onControllerUnplugged = [this] { skyswing::HandleFocusLost(scene()); };
        router_->holdControl = [this] { return Object("HoldButton").GetComponent<platform::UIButton>(); };
        router_->SetScreen({1280, 720}, {1280, 720});
        router_->onDeviceChanged = [this](platform::InputDevice d) { platform::ShowInputHints(scene(), d); };
        AfterBuild();
        Frames(2);
    }
    // Between the build and the first frame, where the front end sets the scene up.
    virtual void AfterBuild() {}
    void DropScene() override {
        router_.reset();
        GameTest::DropScene();
    }
    void Click(const std::string& name) {
        platform::Rect r;
        ASSERT_TRUE(platform::UiRect(Object(name), {}, nullptr, nullptr, r)) << name;
        SDL_Event e{};
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<Sint32>(r.x + r.w / 2);
        e.button.y = static_cast<Sint32>(r.y + r.h / 2);
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            e.type = type;
            router_->HandleEvent(e);
        }
        Frames(1);
    }
    void Key(SDL_Keycode code) {
        SDL_Event e{};
        e.key.keysym.sym = code;
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            e.type = type;
            router_->HandleEvent(e);
        }
        Frames(1);
    }

    // Hands the events SDL has queued (a controller's, say) to the router.
    void Pump() {
        SDL_JoystickUpdate();
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PollEvent(&e)) router_->HandleEvent(e);
    }

    std::unique_ptr<platform::InputRouter> router_;
};

}  // namespace gameplay
