#pragma once
// A small scene built by hand from the game's real components (manager, hold button,
// game-over screen, character, rope) for rules that need a precise layout: colliders go exactly
// where the rays, the feet and the walls must meet them. A run is on from the first frame.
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
#include "scene/hud_builder.h"

namespace gameplay {

struct RigOptions {
    platform::Vec2 playerAt{0, 5};
    float gravity = -45;
    float step = 0.02f;
};

class Rig {
public:
    static constexpr int kWorld = 0, kPlayer = 1, kRope = 3;

    explicit Rig(const RigOptions& o = {}) : scene(7) {
        scene.time().fixedDeltaTime = o.step;
        scene.physics().SetGravity({0, o.gravity});
        for (int l = 0; l < 32; ++l) scene.physics().SetLayerCollision(kRope, l, false);

        auto& ui = scene.CreateObject("CNV_UI");
        gm = &ui.AddComponent<skyswing::GameManager>();
        gm->gameStarted = true;
        popup_ = skyswing::MakeScorePopupTemplate();
        gm->scorePopup = popup_.get();
        for (auto** ring : {&ringWhite, &ringBlue, &ringPink}) *ring = &ui.AddComponent<platform::Image>();
        gm->multiplierCooldownWhite = ringWhite;
        gm->multiplierCooldownBlue = ringBlue;
        gm->multiplierCooldownPink = ringPink;

        auto& hold = scene.CreateObject("HoldButton");
        button = &hold.AddComponent<skyswing::Button>();
        auto& control = hold.AddComponent<platform::UIButton>();
        auto& over = scene.CreateObject("GameOver");
        gameOver = &over.AddComponent<skyswing::GameOver>();
        gameOver->button = &control;

        auto& p = scene.CreateObject("Player");
        p.SetTag("Player");
        p.SetLayer(kPlayer);
        p.transform().SetPosition({o.playerAt.x, o.playerAt.y, 0});
        body = &p.AddComponent<platform::Rigidbody2D>();
        body->mass = 0.6f;
        body->linearDrag = 0;
        body->freezeRotation = true;
        auto& box = p.AddComponent<platform::BoxCollider2D>();
        box.size = {1, 2};
        box.friction = 0;
        player = &p.AddComponent<skyswing::Player>();
        player->mask = platform::LayerBit(kWorld);
        player->manager = gm;
        gm->playerObject = &p;

        auto& r = scene.CreateObject("Rope");
        r.SetLayer(kRope);
        r.AddComponent<platform::Rigidbody2D>().bodyType = platform::BodyType::Static;
        joint = &r.AddComponent<platform::DistanceJoint2D>();
        joint->connectedBody = body;
        joint->SetDistance(2);
        joint->SetEnabled(false);
        line = &r.AddComponent<platform::LineRenderer>();
        line->SetEnabled(false);
        reticle = &r.AddComponent<platform::SpriteRenderer>();
        rope = &r.AddComponent<skyswing::Rope>();
        rope->joint2D = joint;
        rope->lr = line;
        rope->player = player;
        rope->sprite = reticle;
        rope->regularSprite = "regular";
        rope->swingingSprite = "swinging";
        player->rope = rope;

        hook = &scene.CreateObject("Hook");
        player->hook = hook;
        player->buttonObject = &hold;
        player->gameOverObject = &over;
        button->player = player;
        button->rope = rope;
        gameOver->player = player;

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
