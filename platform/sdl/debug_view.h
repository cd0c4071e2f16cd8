#pragma once
// The debug view's drawing list: world-space lines and circles plus lines of text, filled by
// the engine (collider outlines) and by the game's own overlay (its rays, its anchor, speed).
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace platform {

class RenderPoses;
class Scene;

class DebugDraw {
public:
    struct Segment {
        Vec3 a, b;
        Color color;
    };
    void Line(Vec3 a, Vec3 b, Color color) { segments_.push_back({a, b, color}); }
    void Line(Vec2 a, Vec2 b, Color color) { Line(Vec3{a}, Vec3{b}, color); }
    void Circle(Vec3 centre, float radius, Color color, int sides = 24);
    void Polygon(const std::vector<Vec3>& points, Color color);
    // A line of the text panel.
    void Text(std::string line) { text_.push_back(std::move(line)); }

    [[nodiscard]] const std::vector<Segment>& segments() const { return segments_; }
    [[nodiscard]] const std::vector<std::string>& text() const { return text_; }

private:
    std::vector<Segment> segments_;
    std::vector<std::string> text_;
};

// Outlines of every enabled collider of active objects, at their drawn poses: solid ones
// green, triggers yellow.
void AddColliderOutlines(const Scene& scene, RenderPoses& poses, DebugDraw& draw);

}  // namespace platform
