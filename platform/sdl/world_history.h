#pragma once
// A bounded history of what the world looked like as it was drawn: per frame the camera, the
// backdrop layers and every visible shape, sprite, line and particle at its drawn pose. It is
// played back into a scene of stand-ins that the renderer draws like any other, so a moment just
// past can be seen again while the live world stays untouched. The frames live in a ring made
// once; after the first few seconds capturing allocates nothing.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/particle_system.h"
#include "platform/sdl/render_pose.h"

namespace platform {

class BackdropSprite;
class Component;
class GameObject;
class LineRenderer;
class Scene;
class ShapeRenderer;
class SpriteRenderer;

class WorldHistory {
public:
    struct Settings {
        double seconds = 4.5;              // game time kept
        double sampleInterval = 1.0 / 60;  // game time between kept frames; faster frames are skipped
        std::string cameraFollowsTag;      // as the renderer's: the camera is drawn as far ahead as it
    };

    explicit WorldHistory(Settings settings);
    ~WorldHistory();
    WorldHistory(const WorldHistory&) = delete;
    WorldHistory& operator=(const WorldHistory&) = delete;

    // Keeps the scene as it is drawn at interpolation fraction `alpha`, at its game time. A frame
    // less than a sample after the last is skipped, unless it is `final`: then it takes that one's place.
    void Capture(const Scene& scene, float alpha, bool final = false);
    void Clear();
    // Leaves this component out of the frames kept (one its owner draws its own way in the view).
    void Ignore(const Component* component) { ignored_.push_back(component); }

    [[nodiscard]] bool empty() const { return count_ == 0; }
    // Game time of the oldest and the newest frame kept.
    [[nodiscard]] double firstTime() const;
    [[nodiscard]] double lastTime() const;
    // Where the object the camera follows was drawn at game time `t` (none when it was not).
    [[nodiscard]] std::optional<Vec3> FollowedAt(double t) const;

    // Puts the stand-ins where the world was drawn at game time `t`, blending the two frames around it.
    void Show(double t);
    // The stand-ins' scene, to draw. Its owner may add objects of its own (they stay as they are set).
    [[nodiscard]] Scene& view() { return *view_; }

private:
    enum class Kind : std::uint8_t { Backdrop, Shape, Sprite, Line, Particles };
    struct Item {
        const void* key;  // the component drawn: only compared, never followed
        Kind kind;
        std::uint16_t look;    // the style or sprite, interned
        std::uint16_t object;  // the object's name, interned
        int order;
        Pose2D pose;
        Color color;
        Vec2 size;
        std::uint32_t first, count;  // its points (outline, line) or particles in the frame's pools
        bool flag;                   // flipX; a backdrop's tiling; a particle system's local space
        bool additive;               // particles; a backdrop's opaque
        float spacing;
        Color fillAbove, fillBelow;
    };
    struct Frame {
        double time = 0;
        Vec3 camera{};
        float fieldOfView = 60, minAspect = 0, backdropViewHeight = 30;
        Color background{};
        bool followed = false;
        Vec3 followedAt{};
        std::vector<Item> items;
        std::vector<Vec3> points;
        std::vector<Particle> particles;
    };

    // One object able to stand in for any kind of item; the kind shown is the one enabled.
    struct StandIn {
        GameObject* object;
        BackdropSprite* backdrop;
        ShapeRenderer* shape;
        SpriteRenderer* sprite;
        LineRenderer* line;
        ParticleSystem* particles;
    };

    [[nodiscard]] const Frame& At(std::size_t age) const;  // 0: the oldest
    [[nodiscard]] std::size_t FrameBefore(double t) const;
    [[nodiscard]] std::uint16_t Intern(const std::string& name);
    StandIn& StandInAt(std::size_t index);
    void Place(StandIn& standIn, const Item& item, const Item* other, float f, const Frame& frame,
               const Frame* otherFrame);

    Settings settings_;
    std::vector<Frame> ring_;
    RenderPoses poses_;  // Capture's, kept so that its room is
    std::size_t head_ = 0, count_ = 0;  // the next frame to write, and how many are kept
    std::vector<std::string> names_;
    std::unordered_map<std::string, std::uint16_t> nameIndex_;
    std::unique_ptr<Scene> view_;
    std::vector<StandIn> standIns_;
    std::unordered_map<const void*, std::size_t> matches_;
    std::vector<const Component*> ignored_;
};

}  // namespace platform
