#include <gtest/gtest.h>

#include <vector>

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/sdl/render_pose.h"

using namespace platform;

// A renderer keeps one RenderPoses from frame to frame, sized for the scene it draws; it may be
// asked about objects of another scene (the HUD while the death replay draws its own world).
TEST(RenderPoses, KeptFromFrameToFrameItAnswersForMoreObjectsThanItWasSizedForAndForgetsLastFrame) {
    Scene drawn(1), other(2);
    drawn.CreateObject("only");
    std::vector<GameObject*> parents, children;
    for (int i = 0; i < 300; ++i) {
        GameObject& parent = other.CreateObject("parent");
        parent.transform().SetPosition({static_cast<float>(i), 1, 0});
        GameObject& child = other.CreateObject("child", &parent);
        child.transform().SetLocalPosition({0, 2, 0});
        parents.push_back(&parent);
        children.push_back(&child);
    }
    RenderPoses poses;
    for (int frame = 0; frame < 2; ++frame) {
        poses.Reset(drawn, 0.5f);
        for (int i = 0; i < 300; ++i) {
            const Vec3 at = poses.Of(*children[static_cast<std::size_t>(i)]).position;
            EXPECT_NEAR(at.x, static_cast<float>(i + frame * 5), 1e-4f) << i;
            EXPECT_NEAR(at.y, 3, 1e-4f) << i;
        }
        EXPECT_NEAR(poses.Of(*children[7]).position.x, static_cast<float>(7 + frame * 5), 1e-4f);
        // Moved before the next frame: its pose is worked out again, not kept from this one.
        for (GameObject* p : parents) p->transform().SetPosition(p->transform().position() + Vec3{5, 0, 0});
    }
}
