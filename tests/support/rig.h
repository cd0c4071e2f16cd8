#pragma once
// The game's own runner, rope and screens, built by the scene's builders, on a layout a test
// lays out by hand: colliders go exactly where the rays, the feet and the walls must meet them.
// No level, camera or sound; a run is on from the first frame.
#include <memory>
#include <string>

#include "flow/game_manager.h"
#include "flow/game_over.h"
#include "flow/score_popup.h"
#include "platform/loop/frame_loop.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/distance_joint2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/line_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui_components.h"
#include "player/button.h"
#include "player/player.h"
#include "player/rope.h"
#include "scene/breakables.h"
#include "scene/game_scene.h"
#include "scene/hud_builder.h"
#include "scene/layers.h"
#include "scene/tuning.h"

namespace gameplay {

struct RigOptions {
    platform::Vec2 playerAt{0, 5};
    float gravity = skyswing::tuning::kGravity;
    float step = skyswing::tuning::kPhysicsStep;
};

class Rig {
public:
    static constexpr int kWorld = skyswing::layers::kWorld, kPlayer = skyswing::layers::kPlayer,
                         kRope = skyswing::layers::kRope;

    explicit Rig(const RigOptions& o = {}) : scene(7) {
        skyswing::SetUpPhysics(scene);
        skyswing::SetUpEnemyLayers(scene);
        scene.time().fixedDeltaTime = o.step;
        scene.physics().SetGravity({0, o.gravity});

        // In the game's creation order: the screens, then the runner, then its rope.
        const skyswing::HudParts hud = skyswing::BuildHud(scene);
        gm = hud.manager;
        gm->gameStarted = true;
        popup_ = skyswing::MakeScorePopupTemplate();
        gm->scorePopup = popup_.get();
        ringWhite = gm->multiplierCooldownWhite.Get();
        ringBlue = gm->multiplierCooldownBlue.Get();
        ringPink = gm->multiplierCooldownPink.Get();
        button = hud.button;
        gameOver = hud.gameOver;

        auto& p = skyswing::BuildPlayer(scene);
        p.transform().SetPosition({o.playerAt.x, o.playerAt.y, 0});
        player = p.GetComponent<skyswing::Player>();
        body = p.GetComponent<platform::Rigidbody2D>();
        gm->playerObject = &p;

        auto& r = skyswing::BuildRope(scene, *player);
        rope = r.GetComponent<skyswing::Rope>();
        joint = r.GetComponent<platform::DistanceJoint2D>();
        line = r.GetComponent<platform::LineRenderer>();
        reticle = r.GetComponent<platform::SpriteRenderer>();
        skyswing::WireHud(scene, hud, *player, *rope);

        hook = &scene.CreateObject("Hook");
        player->manager = gm;
        player->hook = hook;
        player->buttonObject = hud.holdButton;
        player->gameOverObject = &gameOver->gameObject();

        loop = std::make_unique<platform::FrameLoop>(scene);
    }

    // A static box on the world layer (the one the rays and the feet see).
    platform::GameObject& Box(const std::string& tag, platform::Vec2 center, platform::Vec2 size) {
        auto& o = scene.CreateObject(tag);
        o.SetTag(tag);
        o.SetLayer(kWorld);
        o.transform().SetPosition({center.x, center.y, 0});
        // Shaped before it joins a running scene.
        o.SetActive(false);
        o.AddComponent<platform::BoxCollider2D>().size = size;
        o.SetActive(true);
        return o;
    }

    // Frames one physics step long: each runs exactly one step.
    void Steps(int n = 1) {
        for (int i = 0; i < n; ++i) loop->RunFrame(static_cast<double>(scene.time().fixedDeltaTime));
    }
    // The hold button's own start-up press comes with the first frame; a test's press follows it.
    void Press() {
        if (!scene.loaded()) Steps();
        button->ButtonDown();
    }
    void Seconds(double s) {
        const double end = scene.time().time + s;
        while (scene.time().time + 1e-9 < end) loop->RunFrame(1.0 / 60.0);
    }
    template <typename F>
    bool StepsUntil(F&& done, int limit) {
        for (int i = 0; i < limit && !done(); ++i) Steps();
        return done();
    }
    [[nodiscard]] platform::Vec2 PlayerAt() const { return player->transform().position().XY(); }
    [[nodiscard]] std::size_t Popups() const { return scene.FindObjectsOfType<skyswing::ScorePopup>().size(); }

    platform::Scene scene;
    std::unique_ptr<platform::FrameLoop> loop;
    skyswing::GameManager* gm = nullptr;
    skyswing::Button* button = nullptr;
    skyswing::GameOver* gameOver = nullptr;
    skyswing::Player* player = nullptr;
    skyswing::Rope* rope = nullptr;
    platform::Rigidbody2D* body = nullptr;
    platform::DistanceJoint2D* joint = nullptr;
    platform::LineRenderer* line = nullptr;
    platform::SpriteRenderer* reticle = nullptr;
    platform::GameObject* hook = nullptr;
    platform::Image *ringWhite = nullptr, *ringBlue = nullptr, *ringPink = nullptr;

private:
    std::unique_ptr<platform::ObjectTemplate> popup_;
};

}  // namespace gameplay
