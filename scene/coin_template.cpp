#include "scene/coin_template.h"

#include "platform/anim/animator.h"
#include "platform/physics/collider2d.h"
#include "platform/render/sprite_renderer.h"
#include "scene/animations.h"
#include "scene/layers.h"
#include "shop/coin.h"
#include "shop/coin_look.h"

namespace skyswing {

namespace {
// A touch a little wider than the picture: a coin brushed on the way counts.
constexpr float kPickupRadius = 1.2f;
constexpr platform::Vec2 kCoinSize{2.2f, 2.2f};
// Above the buildings and the runner's rope, below the HUD.
constexpr int kCoinSortingOrder = 48;
}  // namespace

std::unique_ptr<platform::ObjectTemplate> MakeCoinTemplate() {
    auto tmpl = std::make_unique<platform::ObjectTemplate>();
    tmpl->name = "Coin";
    // One state machine for every copy: the animators only read it.
    tmpl->build = [controller = animations::Coin()](platform::Scene& scene) -> platform::GameObject& {
        auto& o = scene.CreateObject("Coin");
        o.SetTag("Coin");
        o.SetLayer(layers::kTriggers);
        auto& trigger = o.AddComponent<platform::CircleCollider2D>();
        trigger.radius = kPickupRadius;
        trigger.isTrigger = true;
        auto& sprite = o.AddComponent<platform::SpriteRenderer>();
        sprite.sprite = "coin";
        sprite.size = kCoinSize;
        sprite.sortingOrder = kCoinSortingOrder;
        auto& anim = o.AddComponent<platform::Animator>();
        anim.controller = controller;
        o.AddComponent<Coin>();
        auto& look = o.AddComponent<CoinLook>();
        look.animator = &anim;
        look.sprite = &sprite;
        look.size = kCoinSize;
        return o;
    };
    return tmpl;
}

}  // namespace skyswing
