// The world's history: it keeps the last seconds of what was drawn in view, and shows any moment
// of them through stand-ins, blending the frames around it; what left the world since stays in
// the frames that held it.
#include <gtest/gtest.h>

#include "platform/loop/frame_loop.h"
#include "platform/render/backdrop_sprite.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/sdl/world_history.h"

using namespace platform;

namespace {

struct Slide : Component {
    float speed = 2;  // units per second to the right
    void Update() override { transform().SetPosition(transform().position() + Vec3{speed * time().deltaTime, 0, 0}); }
};

struct World {
    Scene scene;
    FrameLoop loop{scene};
    WorldHistory history{{4.5, 1.0 / 60, ""}};
    GameObject* runner = nullptr;
    GameObject* coin = nullptr;

    World() {
        auto& camera = scene.CreateObject("Main Camera");
        camera.SetTag("MainCamera");
        camera.AddComponent<Camera>();
        camera.transform().SetPosition({0, 0, -20});
        runner = &Sprite("Runner", {-10, 0, 0});
        runner->AddComponent<Slide>();
        coin = &Sprite("Coin", {5, 2, 0});
        Sprite("FarAway", {5000, 0, 0});
        scene.Load();
        loop.SetRenderHook([this](float alpha) { history.Capture(scene, alpha); });
    }
    GameObject& Sprite(const std::string& name, Vec3 at) {
        auto& o = scene.CreateObject(name);
        o.transform().SetPosition(at);
        auto& s = o.AddComponent<SpriteRenderer>();
        s.sprite = name == "Coin" ? "coin" : "body";
        s.size = {2, 3};
        return o;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.RunFrame(1.0 / 60);
    }
    [[nodiscard]] const GameObject* Shown(const std::string& name) {
        for (const auto& o : history.view().objects())
            if (o->activeSelf() && o->name() == name) return o.get();
        return nullptr;
    }
    // The sprite a stand-in shows: its one enabled sprite that is not a backdrop layer.
    [[nodiscard]] static std::string SpriteOf(const GameObject* standIn) {
        for (const auto& c : standIn->components())
            if (auto* s = dynamic_cast<const SpriteRenderer*>(c.get()); s && s->enabled() && !dynamic_cast<const BackdropSprite*>(s))
                return s->sprite;
        return "";
    }
};

TEST(WorldHistory, KeepsTheLastSecondsInViewAndShowsAnyMomentBlended) {
    World w;
    w.Frames(60);
    w.scene.Destroy(*w.coin);
    w.Frames(400);
    EXPECT_NEAR(w.history.lastTime() - w.history.firstTime(), 4.5, 1.0 / 60);

    // Half way between two kept frames, the runner is half way between its two places.
    const double t = w.history.lastTime() - 1 - 1.0 / 120;
    w.history.Show(t);
    const GameObject* runner = w.Shown("Runner");
    ASSERT_NE(runner, nullptr);
    EXPECT_NEAR(runner->transform().position().x, -10 + 2 * t, 1e-3);
    EXPECT_EQ(World::SpriteOf(runner), "body");
    EXPECT_EQ(w.Shown("Coin"), nullptr) << "the coin left before the time kept";
    EXPECT_EQ(w.Shown("FarAway"), nullptr) << "out of view, not kept";
    // Before the oldest frame the oldest is shown; after the newest, the newest.
    w.history.Show(0);
    EXPECT_NEAR(w.Shown("Runner")->transform().position().x, -10 + 2 * w.history.firstTime(), 1e-3);
    w.history.Show(1e9);
    EXPECT_NEAR(w.Shown("Runner")->transform().position().x, w.runner->transform().position().x, 1e-3);

    // A short history still holds a removed object in the frames that held it.
    World v;
    v.Frames(30);
    v.scene.Destroy(*v.coin);
    v.Frames(30);
    v.history.Show(v.history.firstTime() + 0.1);
    ASSERT_NE(v.Shown("Coin"), nullptr);
    EXPECT_EQ(World::SpriteOf(v.Shown("Coin")), "coin");
    v.history.Show(v.history.lastTime());
    EXPECT_EQ(v.Shown("Coin"), nullptr);
}

}  // namespace
