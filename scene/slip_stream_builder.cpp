#include "scene/slip_stream_builder.h"

#include "platform/physics/physics_world.h"
#include "platform/render/particle_system.h"
#include "platform/render/pixel_canvas.h"
#include "scene/layers.h"
#include "world/slip_stream.h"

namespace skyswing {
namespace {

using platform::EmitShape;
using platform::ParticleSystem;
using platform::Vec2;

// Particles live in the character's frame, whose right axis is its facing: x ahead, y up.
ParticleSystem& System(platform::Scene& s, platform::GameObject& parent, const char* name) {
    auto& o = s.CreateObject(name, &parent);
    auto& p = o.AddComponent<ParticleSystem>();
    p.sprite = "fx/particle";
    p.sortingOrder = 48;
    return p;
}

}  // namespace

platform::GameObject& BuildSlipStream(platform::Scene& s, platform::GameObject& player) {
    auto& root = s.CreateObject("SlipStream", &player);
    auto& stream = root.AddComponent<SlipStream>();

    // A curtain of sparks just ahead of the character, streaming back over it; it touches drones.
    auto& shield = System(s, root, "FrontShield");
    shield.shape = EmitShape::Box;
    shield.shapeOffset = {2.2f, 0};
    shield.shapeSize = {0.6f, 3.6f};
    shield.direction = 180;
    shield.spread = 12;
    shield.startSpeed = 5;
    shield.startSize = 0.35f;
    shield.startSizeXMultiplier = 2.5f;
    shield.rateOverTime = 70;
    shield.color = platform::Hex(0x9ff6ff, 0.8f);
    shield.collision = true;
    shield.collidesWith = platform::LayerBit(layers::kEnemies);
    shield.gameObject().AddComponent<SlipStreamCollision>();

    // Long thin streaks trailing above and below.
    for (auto [name, y] : {std::pair{"TopLines", 1.9f}, std::pair{"BotLines", -1.7f}}) {
        auto& lines = System(s, root, name);
        lines.shapeOffset = {1, y};
        lines.shapeSize = {3, 0.7f};
        lines.direction = 180;
        lines.spread = 2;
        lines.startSize = 0.07f;
        lines.startSizeXMultiplier = 30;
        lines.rateOverTime = 9;
        lines.maxParticles = 120;
        lines.color = platform::Hex(0xffffff, 0.45f);
        (y > 0 ? stream.topLines : stream.botLines) = &lines;
    }

    // A soft glow round the character that swells with speed.
    auto& glow = System(s, root, "Transition");
    glow.shape = EmitShape::Circle;
    glow.shapeSize = {1, 1};
    glow.spread = 180;
    glow.startSpeed = 0.6f;
    glow.startSize = 0.4f;
    glow.rateOverTime = 12;
    glow.color = platform::Hex(0xff3cac, 0.28f);
    glow.sortingOrder = 38;

    stream.frontShield = &shield;
    stream.transition = &glow;
    return root;
}

}  // namespace skyswing
