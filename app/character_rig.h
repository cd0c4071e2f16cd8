#pragma once
// The character's body: fourteen part objects under the character, posed every frame from the
// animator's current state (run cycle, swing, fall, idle, run-and-swing, flip), in sessions
// whose frames are drawn.
#include <array>
#include <memory>
#include <string>

#include "platform/render/sprite_library.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace platform {
class Animator;
}

namespace skyswing {

// One pose of the figure: joint angles in degrees (0 hangs straight down, positive swings
// forward), the torso's lean and a body offset. Angles of lower limbs are relative to the upper.
struct BodyPose {
    float lean = 0;  // torso, degrees (negative leans forward)
    platform::Vec2 bob{};
    float upperArmNear = 0, lowerArmNear = 0, upperArmFar = 0, lowerArmFar = 0;
    float upperLegNear = 0, lowerLegNear = 0, upperLegFar = 0, lowerLegFar = 0;
    float spin = 0;  // the whole figure about its centre
};

// The pose of a state at normalised time `t` (looping states repeat every 1).
[[nodiscard]] BodyPose PoseFor(const std::string& state, float t);

class CharacterRig : public platform::Component {
public:
    platform::Handle<platform::Animator> animator;  // found on the character when not set

    void Start() override;
    void LateUpdate() override;
    // Places the parts for `pose`.
    void Apply(const BodyPose& pose);

private:
    std::array<platform::Handle<platform::GameObject>, 14> parts_;
    bool found_ = false;
    void FindParts();
};

// Creates the fourteen part objects, named after their slots, with sprite renderers and sprite
// resolvers (label "Default"), and the rig that poses them. The character itself is not moved.
void BuildCharacterParts(platform::GameObject& character, std::shared_ptr<const platform::SpriteLibrary> library);

// Gives `character` a figure: the parts on a child "Figure" drawn a little larger than the body
// that collides, feet on its bottom, so the runner reads well when the camera zooms out.
platform::GameObject& AddFigure(platform::Scene& scene, platform::GameObject& character);
// Gives the game's runner its figure, posed by its animator and dressed by its outfits.
void DressRunner(platform::Scene& scene, platform::GameObject& runner);

}  // namespace skyswing
