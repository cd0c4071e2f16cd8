/*
 * Breaks circles, polygons and collider shapes into the line segments that DebugDraw collects.
 * Boxes, polygons and circles end in DebugDraw::Polygon, which closes them, while edge colliders
 * stay open chains.
 */
#include "platform/sdl/debug_view.h"

#include <cmath>

#include "platform/physics/collider2d.h"
#include "platform/scene/scene.h"
#include "platform/sdl/render_pose.h"
#include "platform/sdl/ui_layout.h"

namespace platform {

void DebugDraw::Circle(Vec3 c, float r, Color color, int sides) {
    std::vector<Vec3> pts;
    for (int i = 0; i < sides; ++i) {
        // With 24 sides the points lie 15 degrees apart; the start is not repeated at the end
        // because Polygon joins the last point to it.
        const float a = static_cast<float>(i) / static_cast<float>(sides) * 6.2831853f;
        pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a), c.z});
    }
    Polygon(pts, color);
}

void DebugDraw::Polygon(const std::vector<Vec3>& p, Color color) {
    for (std::size_t i = 0; i < p.size(); ++i) Line(p[i], p[(i + 1) % p.size()], color);
}

void AddColliderOutlines(const Scene& scene, RenderPoses& poses, DebugDraw& draw) {
    ForEachInHierarchy(scene, [&](GameObject& o) {
        for (Collider2D* c : o.GetComponents<Collider2D>()) {
            if (!c->enabled()) continue;
            const Pose2D& pose = poses.Of(o);
            const Color color = c->isTrigger ? Color{1, 0.9f, 0.2f, 0.9f} : Color{0.3f, 1, 0.4f, 0.9f};
            std::vector<Vec3> pts;
            // The offset is added before the pose is applied, so it counts in the object's own
            // frame, not in the world's.
            auto add = [&](Vec2 local) { pts.push_back(pose.Apply(local + c->offset)); };
            if (auto* box = dynamic_cast<BoxCollider2D*>(c)) {
                const float hx = box->size.x / 2, hy = box->size.y / 2;
                for (Vec2 p : {Vec2{-hx, -hy}, Vec2{hx, -hy}, Vec2{hx, hy}, Vec2{-hx, hy}}) add(p);
                draw.Polygon(pts, color);
            } else if (auto* poly = dynamic_cast<PolygonCollider2D*>(c)) {
                for (Vec2 p : poly->points) add(p);
                draw.Polygon(pts, color);
            } else if (auto* circle = dynamic_cast<CircleCollider2D*>(c)) {
                // An unevenly scaled circle stays a circle, sized by the larger axis whatever its
                // sign: radius 0.5 at scale (2, -3) draws 1.5.
                draw.Circle(pose.Apply(c->offset), circle->radius * std::max(std::abs(pose.scale.x), std::abs(pose.scale.y)),
                            color);
            } else if (auto* edge = dynamic_cast<EdgeCollider2D*>(c)) {
                for (Vec2 p : edge->points) add(p);
                // Starting at 1 leaves the ends unjoined and draws nothing for fewer than two
                // points.
                for (std::size_t i = 1; i < pts.size(); ++i) draw.Line(pts[i - 1], pts[i], color);
            }
        }
    });
}

}  // namespace platform
