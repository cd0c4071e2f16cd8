// The backdrop fills the whole view whatever the camera's height and the window's shape.
#include <gtest/gtest.h>

#include <cstdint>

#include "app/frontend.h"
#include "platform/loop/frame_loop.h"
#include "platform/render/camera.h"
#include "platform/scene/scene.h"
#include "platform/sdl/offscreen_renderer.h"
#include "scene/backdrop_builder.h"
#include "scene/tuning.h"
#include "world/background_selector.h"

namespace {

using platform::Vec3;

// Pixels still showing the camera's clear colour: places no layer covered.
long UncoveredPixels(const SDL_Surface& s) {
    long n = 0;
    const auto* px = static_cast<const std::uint32_t*>(s.pixels);
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x) n += (px[y * (s.pitch / 4) + x] & 0xffffff) == 0x00ff00 ? 1 : 0;
    return n;
}

TEST(BackdropRender, NoBandIsLeftUncoveredAtAnyCameraHeightOrWindowShape) {
    skyswing::InstallGameArt();
    platform::Scene scene(3);
    auto& camera = scene.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<platform::Camera>().background = {0, 1, 0, 1};
    camera.transform().SetPosition({0, skyswing::tuning::kPlayerStart.y, -7});
    auto& background = scene.CreateObject("Background");
    background.AddComponent<skyswing::randomBackgroundSelector>();
    skyswing::BuildBackdrop(scene, background, nullptr, nullptr);
    platform::FrameLoop loop(scene);
    scene.Load();

    struct Shape {
        int w, h;
    };
    for (Shape shape : {Shape{640, 360}, Shape{360, 640}, Shape{1280, 360}, Shape{320, 320}}) {
        platform::OffscreenRenderer renderer(shape.w, shape.h, {});
        ASSERT_TRUE(renderer.ok()) << renderer.error();
        // From below the start up to far above it, and a long way along the course.
        for (Vec3 at : {Vec3{0, 6, -7}, Vec3{40, 14, -7}, Vec3{400, 45, -7}, Vec3{1500, 90, -7}, Vec3{3000, 14, -7}}) {
            for (int frame = 0; frame < 3; ++frame) {
                camera.transform().SetPosition(at);
                loop.RunFrame(1.0 / 60);
            }
            renderer.Draw(scene, 0);
            EXPECT_EQ(UncoveredPixels(*renderer.surface()), 0)
                << shape.w << "x" << shape.h << " with the camera at " << at.x << ", " << at.y;
        }
    }
}

}  // namespace
