/*
 * Turns an animation state's name and time into joint angles, and those into local positions and
 * rotations for fourteen body part objects. PoseFor depends on its arguments alone; Apply works
 * outward from the torso and writes the transforms; LateUpdate joins the two on each drawn frame.
 * BuildCharacterParts makes the child objects by category name, and FindParts looks them up by the
 * same names, so the children must exist before the rig first poses them. The order of
 * art::kBodyParts is shared by the part handles, the placements in Apply and the outfit slots.
 */
#include "app/character_rig.h"

#include <cmath>

#include "app/art/character_art.h"
#include "platform/anim/animator.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/scene.h"
#include "shop/player_outfit_manager.h"

namespace skyswing {
namespace {

using platform::Rotate;
using platform::Vec2;
using art::PartKind;

constexpr float kPi = 3.14159265f;
constexpr int kBaseOrder = 50;

// Joint lengths and attachment points of the figure, world units from the character's centre.
constexpr float kUpperArm = 0.3f, kLowerArm = 0.29f, kUpperLeg = 0.38f, kLowerLeg = 0.38f;
constexpr Vec2 kTorsoCentre{0, 0.1f};
constexpr float kShoulder = 0.25f, kHip = -0.28f, kNeck = 0.32f;
// The head sprite's centre above the neck: the helmet's centre plus the room left above it.
constexpr float kHeadAboveNeck = 0.33f;

// The direction of a limb hanging at `deg` (0 straight down, positive forward toward +x).
Vec2 Hanging(float deg) { return Rotate(Vec2{0, -1}, deg); }

// `phase` counts in whole cycles, not radians: 0.5 flips the sign and 0.25 puts the peak at t = 0.
float Wave(float t, float phase = 0) { return std::sin(2 * kPi * (t + phase)); }

// Far limbs sort behind the torso and near ones in front: 47 and 48 far, 50 torso, 51 head, 52 and
// 53 near. The leg kinds stay one step closer to the torso than the kinds left to `default`.
int OrderOf(const art::BodyPart& p) {
    switch (p.kind) {
        case PartKind::Torso: return kBaseOrder;
        case PartKind::Head: return kBaseOrder + 1;
        case PartKind::UpperLeg:
        case PartKind::LowerLeg:
        case PartKind::Foot: return p.farSide ? kBaseOrder - 2 : kBaseOrder + 2;
        default: return p.farSide ? kBaseOrder - 3 : kBaseOrder + 3;
    }
}

}  // namespace

BodyPose PoseFor(const std::string& state, float t) {
    // Floor rather than truncation keeps this in 0 to 1 for negative times too: 2.3 gives 0.3 and
    // -0.25 gives 0.75. Flip reads `t` itself, because it must not repeat.
    const float loop = t - std::floor(t);
    BodyPose p;
    auto runLegs = [&] {
        const float s = Wave(loop);
        p.upperLegNear = 40 * s;
        p.upperLegFar = -40 * s;
        // The knee folds most while the leg swings forward.
        p.lowerLegNear = -25 - 55 * std::max(0.0f, Wave(loop, 0.2f));
        // The negated wave is the near knee's, half a cycle later: at loop 0.05 the near shin is
        // at -80 and the far one at -25, and at 0.55 they have swapped.
        p.lowerLegFar = -25 - 55 * std::max(0.0f, -Wave(loop, 0.2f));
        // The absolute value keeps the body from dipping below its rest height; it rises four
        // times a loop, first at 0.125.
        p.bob = {0, 0.05f * std::abs(Wave(loop * 2))};
    };
    auto armsUp = [&](float sway) {
        p.upperArmNear = 160 + sway;
        p.lowerArmNear = 8;
        p.upperArmFar = 150 + sway;
        p.lowerArmFar = 14;
    };
    if (state == "Run") {
        runLegs();
        p.lean = -12;
        const float s = Wave(loop);
        // Each arm swings against the leg of its own side: at loop 0.25 the near leg is at 40 and
        // the near arm at -45.
        p.upperArmNear = -45 * s;
        p.upperArmFar = 45 * s;
        p.lowerArmNear = p.lowerArmFar = 80;
    } else if (state == "Swing") {
        armsUp(6 * Wave(loop));
        p.lean = 4;
        p.upperLegNear = 25 + 8 * Wave(loop);
        p.lowerLegNear = -35;
        // Half a cycle of phase sets the legs against each other: at loop 0.25 the near thigh is
        // at 33 and the far one at -3.
        p.upperLegFar = 5 + 8 * Wave(loop, 0.5f);
        p.lowerLegFar = -20;
    } else if (state == "RunandSwing") {
        // The helpers write separate fields, legs and bob here and arms in the next call, so
        // neither undoes the other.
        runLegs();
        armsUp(4 * Wave(loop));
        p.lean = -4;
    } else if (state == "Fall") {
        const float s = Wave(loop);
        p.upperArmNear = 125 + 15 * s;
        p.lowerArmNear = 30;
        p.upperArmFar = 100 - 15 * s;
        p.lowerArmFar = 40;
        p.upperLegNear = 30 + 10 * s;
        p.lowerLegNear = -50;
        p.upperLegFar = -15 - 10 * s;
        p.lowerLegFar = -30;
    } else if (state == "Flip") {
        // Tucked, turning one full forward somersault over the state.
        const float k = std::min(1.0f, std::clamp(t, 0.0f, 1.0f) * 4) * std::min(1.0f, (1 - std::clamp(t, 0.0f, 1.0f)) * 4);
        // `k` eases the tuck in and out: 0.5 at t = 0.125, 1 from 0.25 to 0.75, and 0 at both
        // ends, so the limbs are straight when the turn starts and stops.
        p.upperLegNear = p.upperLegFar = 100 * k;
        p.lowerLegNear = p.lowerLegFar = -130 * k;
        p.upperArmNear = p.upperArmFar = 70 * k;
        p.lowerArmNear = p.lowerArmFar = 60 * k;
        p.lean = -20 * k;
        // Past the end the clamp holds -360, which looks the same as no turn, so a late frame
        // shows the figure upright.
        p.spin = -360 * std::clamp(t, 0.0f, 1.0f);
    } else {  // Idle
        // A state name that matches no branch above gets this pose as well.
        p.bob = {0, 0.015f * Wave(loop)};
        p.upperArmNear = 6;
        p.lowerArmNear = 12;
        p.upperArmFar = -6;
        p.lowerArmFar = 10;
        p.upperLegNear = 4;
        p.upperLegFar = -4;
    }
    return p;
}

// The flag is set even when some part is missing, so the search is not repeated every frame; Apply
// skips the empty handles.
void CharacterRig::FindParts() {
    for (std::size_t i = 0; i < art::kBodyParts.size(); ++i)
        parts_[i] = gameObject().FindChild(art::kBodyParts[i].category);
    found_ = true;
}

void CharacterRig::Start() {
    // An animator assigned beforehand is kept. DressRunner relies on this, since the rig sits on
    // the child figure and the animator on the runner.
    if (!animator) animator = gameObject().GetComponent<platform::Animator>();
    FindParts();
    Apply(PoseFor("Idle", 0));
}

void CharacterRig::LateUpdate() {
    if (!time().framesDrawn) return;
    platform::Animator* a = animator.Get();
    Apply(a ? PoseFor(a->CurrentStateName(), a->NormalizedTime()) : PoseFor("Idle", 0));
}

void CharacterRig::Apply(const BodyPose& pose) {
    // GhostRunner calls Apply directly on a rig it has disabled, so the lookup cannot depend on
    // Start.
    if (!found_) FindParts();
    struct Placed {
        Vec2 at;
        float angle;
    };
    // Indexed like art::kBodyParts: 0 head, 1 torso, 2-4 far arm, 5-7 near arm, 8-10 far leg,
    // 11-13 near leg. Reordering that table means changing the indices below.
    std::array<Placed, 14> placed{};
    const Vec2 torso = kTorsoCentre + pose.bob;
    auto onTorso = [&](float y) { return torso + Rotate(Vec2{0, y}, pose.lean); };
    // A limb of two segments from `joint`: centres at the middle of each, the end at the tip.
    auto limb = [&](Vec2 joint, float upper, float lower, float lenA, float lenB, std::size_t a, std::size_t b,
                    std::size_t end) {
        // Angles add up along the limb. In Run at loop 0.25 the near upper arm is at -12 - 45 =
        // -57 and the forearm at -57 + 80 = 23.
        const float angleA = pose.lean + upper, angleB = angleA + lower;
        const Vec2 knee = joint + Hanging(angleA) * lenA;
        placed[a] = {joint + Hanging(angleA) * (lenA / 2), angleA};
        placed[b] = {knee + Hanging(angleB) * (lenB / 2), angleB};
        const Vec2 tip = knee + Hanging(angleB) * lenB;
        placed[end] = {tip, angleB};
    };
    placed[0] = {onTorso(kNeck) + Rotate(Vec2{0, kHeadAboveNeck}, pose.lean), pose.lean};
    placed[1] = {torso, pose.lean};
    limb(onTorso(kShoulder), pose.upperArmFar, pose.lowerArmFar, kUpperArm, kLowerArm, 2, 3, 4);
    limb(onTorso(kShoulder), pose.upperArmNear, pose.lowerArmNear, kUpperArm, kLowerArm, 5, 6, 7);
    limb(onTorso(kHip), pose.upperLegFar, pose.lowerLegFar, kUpperLeg, kLowerLeg, 8, 9, 10);
    limb(onTorso(kHip), pose.upperLegNear, pose.lowerLegNear, kUpperLeg, kLowerLeg, 11, 12, 13);
    // Feet stay level with the shin's turn but point forward, toes ahead of the ankle.
    for (std::size_t f : {std::size_t{10}, std::size_t{13}}) {
        placed[f].at = placed[f].at + Rotate(Vec2{0.07f, 0}, placed[f].angle);
    }
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        platform::GameObject* o = parts_[i].Get();
        if (!o) continue;
        // Spin comes last and turns the finished figure about its local origin. It goes into both
        // position and angle; with only one, the parts would circle without turning, or turn in
        // place.
        const Vec2 at = Rotate(placed[i].at, pose.spin);
        o->transform().SetLocalPosition({at.x, at.y, 0});
        o->transform().SetLocalEulerAngles({0, 0, placed[i].angle + pose.spin});
    }
}

void BuildCharacterParts(platform::GameObject& character, std::shared_ptr<const platform::SpriteLibrary> library) {
    platform::Scene& scene = character.scene();
    for (const art::BodyPart& part : art::kBodyParts) {
        auto& o = scene.CreateObject(part.category, &character);
        o.SetLayer(character.layer());
        auto& sprite = o.AddComponent<platform::SpriteRenderer>();
        sprite.size = art::PartSpriteSize(part.kind);
        sprite.sortingOrder = OrderOf(part);
        // The far limbs sit in shadow, so the near ones read in front.
        sprite.color = part.farSide ? platform::Color{0.62f, 0.6f, 0.75f, 1} : platform::Color{};
        auto& resolver = o.AddComponent<platform::SpriteResolver>();
        resolver.library = library;
        resolver.SetCategoryAndLabel(part.category, "Default");
    }
    // Added after the children, so they are there when the rig looks for them.
    character.AddComponent<CharacterRig>();
}

platform::GameObject& AddFigure(platform::Scene& scene, platform::GameObject& character) {
    constexpr float kFigureScale = 1.4f;
    auto& figure = scene.CreateObject("Figure", &character);
    figure.transform().SetLocalScale({kFigureScale, kFigureScale, 1});
    // Scaling alone would push a point at y = -1 down to -1.4; the lift of 0.4 brings it back to
    // -1.
    figure.transform().SetLocalPosition({0, kFigureScale - 1, 0});
    BuildCharacterParts(figure, MakeCharacterSpriteLibrary());
    return figure;
}

void DressRunner(platform::Scene& scene, platform::GameObject& runner) {
    platform::GameObject& figure = AddFigure(scene, runner);
    if (auto* rig = figure.GetComponent<CharacterRig>()) rig->animator = runner.GetComponent<platform::Animator>();
    // The parts are made in the outfit manager's slot order; it dresses them when it loads.
    if (auto* outfits = runner.GetComponent<PlayerOutfitManager>()) {
        // Each entry points to where a resolver is stored, and a part that is not found leaves its
        // slot untouched. Slots index kBodyParts directly, so there must be no more slots than
        // parts.
        const auto slots = outfits->Slots();
        for (std::size_t i = 0; i < slots.size(); ++i)
            if (platform::GameObject* part = figure.FindChild(art::kBodyParts[i].category))
                *slots[i] = part->GetComponent<platform::SpriteResolver>();
    }
}

}  // namespace skyswing
