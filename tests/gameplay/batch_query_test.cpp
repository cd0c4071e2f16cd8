// Rays cast in one batch give exactly what one raycast a ray gives, on the positions of a
// seeded autoplayed run: the rope's sweep picks the same anchor, and a chain of short rays
// stopped at its first hit ends at the same ray with the same hit. Points looked up in one
// batch find what one lookup a point finds, in the same order. Candidates kept between batches
// follow every change of the world, and so do answers replayed from an earlier round. A box
// found clear of everything holds nothing a ray hits.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/autoplayer.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/raycast_replay.h"
#include "platform/physics/rigidbody2d.h"
#include "tests/support/game_fixture.h"

namespace gameplay {
namespace {

using platform::PhysicsWorld;
using platform::RaycastHit2D;
using platform::Vec2;

void ExpectSameHit(const RaycastHit2D& batch, const RaycastHit2D& single) {
    EXPECT_EQ(batch.collider, single.collider);
    EXPECT_EQ(batch.point.x, single.point.x);
    EXPECT_EQ(batch.point.y, single.point.y);
    EXPECT_EQ(batch.normal.x, single.normal.x);
    EXPECT_EQ(batch.normal.y, single.normal.y);
    EXPECT_EQ(batch.distance, single.distance);
}

// The anchor as the sweep chooses it: the hit of the lowest angle that hits.
Vec2 Anchor(const std::vector<RaycastHit2D>& hits) {
    Vec2 target{};
    for (const auto& h : hits)
        if (!skyswing::IsZero(h.point)) target = h.point;
    return target;
}

class BatchQuery : public GameTest {
protected:
    std::vector<Vec2> RecordedPositions() {
        EXPECT_TRUE(Build("", 3));
        scene().CreateObject("Session").AddComponent<skyswing::Autoplayer>();
        std::vector<Vec2> at;
        for (int i = 0; i < 300; ++i) {
            Steps(5);
            at.push_back(PlayerPosition().XY());
        }
        return at;
    }
    // The runner's position a little into a seeded run.
    Vec2 SettledPosition() {
        EXPECT_TRUE(Build("", 3));
        Steps(20);
        return PlayerPosition().XY();
    }
    // Rays 20 long from `p`, from straight up down to the horizontal, `step` degrees apart.
    static std::vector<PhysicsWorld::Ray> Fan(Vec2 p, int step) {
        std::vector<PhysicsWorld::Ray> rays;
        for (int a = 90; a > 0; a -= step) {
            const float rad = static_cast<float>(a) * platform::kDegToRad;
            rays.push_back({p, {std::cos(rad), std::sin(rad)}, 20});
        }
        return rays;
    }
    // A box on a layer the rope's rays meet.
    platform::BoxCollider2D& Blocker(Vec2 at, Vec2 size) {
        auto& block = scene().CreateObject("Blocker");
        int layer = 0;
        while (!(player->mask & platform::LayerBit(layer))) ++layer;
        block.SetLayer(layer);
        block.transform().SetPosition({at.x, at.y, 0});
        auto& box = block.AddComponent<platform::BoxCollider2D>();
        box.size = size;
        return box;
    }
    std::vector<const void*> scratch_;
    PhysicsWorld::RayCandidates candidates_;
};

TEST_F(BatchQuery, TheSweepPicksTheSameAnchorAsOneRayAnAngle) {
    const std::vector<Vec2> positions = RecordedPositions();
    PhysicsWorld& physics = scene().physics();
    std::vector<PhysicsWorld::Ray> rays;
    for (int a = player->maxShootAngle; a > player->minShootAngle; --a) {
        const float rad = static_cast<float>(a) * platform::kDegToRad;
        rays.push_back({{}, {std::cos(rad), std::sin(rad)}, player->ropeRange});
    }
    int anchored = 0;
    // Every recorded position, and the same ones lower and higher, where other roofs are in reach.
    for (const Vec2 p : positions)
        for (const float dy : {0.0f, -6.0f, 9.0f}) {
            for (auto& r : rays) r.origin = {p.x, p.y + dy};
            std::vector<RaycastHit2D> batch(rays.size()), single;
            const std::size_t first = physics.RaycastBatch(rays, player->mask, batch, false, candidates_);
            std::size_t firstSingle = rays.size();
            for (const auto& r : rays) {
                single.push_back(physics.Raycast(r.origin, r.direction, r.length, player->mask));
                if (single.back() && firstSingle == rays.size()) firstSingle = single.size() - 1;
            }
            EXPECT_EQ(first, firstSingle);
            for (std::size_t i = 0; i < rays.size(); ++i) ExpectSameHit(batch[i], single[i]);
            const Vec2 anchor = Anchor(batch), expected = Anchor(single);
            EXPECT_EQ(anchor.x, expected.x);
            EXPECT_EQ(anchor.y, expected.y);
            if (!skyswing::IsZero(anchor)) ++anchored;
        }
    // The run met anchors; a sweep that found nothing anywhere would prove little.
    EXPECT_GT(anchored, 100);
}

TEST_F(BatchQuery, AChainStopsAtTheSameRayAsOneRayAtATime) {
    const std::vector<Vec2> positions = RecordedPositions();
    PhysicsWorld& physics = scene().physics();
    int stopped = 0;
    // Short steps along a falling arc from each position, with a degenerate ray among them.
    for (const Vec2 p : positions) {
        std::vector<PhysicsWorld::Ray> rays;
        Vec2 at = p, v{30, 8};
        for (int i = 0; i < 24; ++i) {
            const Vec2 next = at + v * 0.04f;
            v = v + Vec2{0, -40} * 0.04f;
            rays.push_back({at, next - at, (next - at).Length()});
            if (i == 3) rays.push_back({at, {}, 1});
            at = next;
        }
        std::vector<RaycastHit2D> batch(rays.size());
        const std::size_t first = physics.RaycastBatch(rays, player->mask, batch, true, candidates_);
        std::size_t expected = rays.size();
        for (std::size_t i = 0; i < rays.size() && expected == rays.size(); ++i)
            if (const auto h = physics.Raycast(rays[i].origin, rays[i].direction, rays[i].length, player->mask)) {
                expected = i;
                ExpectSameHit(batch[i], h);
            }
        EXPECT_EQ(first, expected);
        if (first < rays.size()) ++stopped;
    }
    EXPECT_GT(stopped, 20);
}

// Candidates kept from an earlier gather are only cast against while the world is unchanged:
// after a collider appears, is switched off or its body is, or the world steps, the batch
// answers as single rays do, blocker and all.
TEST_F(BatchQuery, KeptCandidatesFollowChangesToTheWorld) {
    const Vec2 p = SettledPosition();
    PhysicsWorld& physics = scene().physics();
    std::vector<PhysicsWorld::Ray> rays = Fan(p, 5);
    // Whether the batch answers as single rays do, and how many rays end on `blocker`.
    auto sameAsSingleRays = [&](const platform::Collider2D* blocker) {
        std::vector<RaycastHit2D> batch(rays.size());
        physics.RaycastBatch(rays, player->mask, batch, false, candidates_);
        int onBlocker = 0;
        for (std::size_t i = 0; i < rays.size(); ++i) {
            ExpectSameHit(batch[i], physics.Raycast(rays[i].origin, rays[i].direction, rays[i].length, player->mask));
            onBlocker += batch[i].collider == blocker ? 1 : 0;
        }
        return onBlocker;
    };
    // Gathered over far more than the rays need, so that only a change of the world regathers.
    physics.GatherRayCandidates(p - Vec2{100, 100}, p + Vec2{100, 100}, player->mask, candidates_);
    auto& wall = Blocker({p.x + 3, p.y + 4}, {2, 2});
    platform::GameObject& block = wall.gameObject();
    EXPECT_GT(sameAsSingleRays(&wall), 0);
    block.SetActive(false);
    EXPECT_EQ(sameAsSingleRays(&wall), 0);
    block.SetActive(true);
    EXPECT_GT(sameAsSingleRays(&wall), 0);
    auto& body = block.AddComponent<platform::Rigidbody2D>();
    body.bodyType = platform::BodyType::Kinematic;
    EXPECT_GT(sameAsSingleRays(&wall), 0);
    body.SetEnabled(false);
    EXPECT_EQ(sameAsSingleRays(&wall), 0);
    body.SetEnabled(true);
    block.transform().SetPosition({p.x + 3, p.y + 14, 0});
    Steps(1);
    for (auto& r : rays) r.origin = PlayerPosition().XY();
    sameAsSingleRays(&wall);
}

// A replayed round gives back what casting gives, leaves a stopped batch's later hits alone,
// and casts again once the world changed or the rays did.
TEST_F(BatchQuery, AReplayedRoundAnswersAsCastingDoes) {
    const Vec2 p = SettledPosition();
    PhysicsWorld& physics = scene().physics();
    std::vector<PhysicsWorld::Ray> rays = Fan(p, 10);
    platform::RaycastReplay replay;
    PhysicsWorld::RayCandidates fresh;
    // Each round casts the rays whole and stopped at the first hit; hits it should not write
    // keep the round's own mark.
    float mark = 0;
    auto round = [&] {
        mark -= 1;
        replay.Rewind();
        for (const bool stop : {false, true}) {
            std::vector<RaycastHit2D> got(rays.size()), expected(rays.size());
            for (auto* hits : {&got, &expected})
                for (auto& h : *hits) h.distance = mark;
            EXPECT_EQ(replay.Cast(physics, rays, player->mask, got, stop),
                      physics.RaycastBatch(rays, player->mask, expected, stop, fresh));
            for (std::size_t i = 0; i < rays.size(); ++i) ExpectSameHit(got[i], expected[i]);
        }
    };
    round();
    round();  // nothing changed: answered from the last round
    Blocker({p.x + 2, p.y + 6}, {3, 3});
    round();
    round();  // a stopped batch answered again
    for (auto& r : rays) r.length = 8;
    round();
    Steps(1);
    round();
}

// A box found clear holds nothing a ray can hit. What was gathered over a smaller box agrees
// inside it and finds nothing clear past it, and a box is not clear once the world changed.
TEST_F(BatchQuery, AClearBoxHoldsNothingARayHits) {
    const std::vector<Vec2> positions = RecordedPositions();
    PhysicsWorld& physics = scene().physics();
    const std::uint32_t mask = player->mask;
    int clear = 0, notClear = 0, past = 0;
    for (std::size_t i = 0; i < positions.size(); i += 3) {
        const Vec2 p = positions[i];
        platform::RaycastReplay wide, narrow;
        wide.GatherWithin(physics, p - Vec2{12, 12}, p + Vec2{12, 12}, mask);
        narrow.GatherWithin(physics, p - Vec2{8, 8}, p + Vec2{8, 8}, mask);
        for (float x = -12; x < 12; x += 1.5f)
            for (float y = -12; y < 12; y += 1.5f) {
                const Vec2 a{p.x + x, p.y + y}, b{a.x + 1.5f, a.y + 1.5f};
                const bool inside = x >= -8 && y >= -8 && x + 1.5f <= 8 && y + 1.5f <= 8;
                const bool isClear = wide.Clear(physics, a, b, mask);
                EXPECT_EQ(narrow.Clear(physics, a, b, mask), inside && isClear);
                if (!isClear) {
                    ++notClear;
                    continue;
                }
                ++clear;
                past += inside ? 0 : 1;
                // Its diagonals and two of its edges.
                const std::pair<Vec2, Vec2> rays[] = {{a, b}, {{a.x, b.y}, {b.x, a.y}}, {a, {b.x, a.y}}, {b, {a.x, b.y}}};
                for (const auto& [from, to] : rays)
                    EXPECT_FALSE(physics.Raycast(from, to - from, (to - from).Length(), mask));
            }
    }
    EXPECT_GT(clear, 1000);
    EXPECT_GT(notClear, 1000);
    EXPECT_GT(past, 100);

    const Vec2 p = positions.back();
    platform::RaycastReplay replay;
    replay.GatherWithin(physics, p - Vec2{50, 50}, p + Vec2{50, 50}, mask);
    const Vec2 lower{p.x - 1, p.y + 30}, upper{p.x + 1, p.y + 31};
    ASSERT_TRUE(replay.Clear(physics, lower, upper, mask));
    Blocker({p.x, p.y + 30.5f}, {0.5f, 0.5f});
    EXPECT_FALSE(replay.Clear(physics, lower, upper, mask));
    replay.GatherWithin(physics, p - Vec2{50, 50}, p + Vec2{50, 50}, mask);
    EXPECT_FALSE(replay.Clear(physics, lower, upper, mask));
}

TEST_F(BatchQuery, PointsFindWhatOneLookupAPointFinds) {
    const std::vector<Vec2> positions = RecordedPositions();
    PhysicsWorld& physics = scene().physics();
    std::vector<std::pair<std::size_t, platform::Collider2D*>> found;
    int touching = 0;
    // A spray of points around each position, over roofs, walls, coins and drones alike.
    for (const Vec2 p : positions) {
        std::vector<Vec2> points;
        for (int i = 0; i < 30; ++i) points.push_back({p.x - 4 + 0.9f * static_cast<float>(i), p.y - 2.5f + 0.2f * static_cast<float>(i % 7)});
        physics.OverlapPoints(points, platform::kAllLayers, found, scratch_);
        std::vector<std::pair<std::size_t, platform::Collider2D*>> expected;
        for (std::size_t i = 0; i < points.size(); ++i)
            for (auto* c : physics.OverlapPoint(points[i])) expected.emplace_back(i, c);
        EXPECT_EQ(found, expected);
        touching += static_cast<int>(found.size());
    }
    EXPECT_GT(touching, 100);
}

}  // namespace
}  // namespace gameplay
