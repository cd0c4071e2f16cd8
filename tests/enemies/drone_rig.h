#pragma once
// The rig with what drones need around it: a statistics component on "GameOverTracker", the
// session's tally, and drones copied from the real template.
#include <gtest/gtest.h>

#include "enemies/damage_radius.h"
#include "enemies/destrucible_sprite.h"
#include "enemies/destruction_tally.h"
#include "enemies/drone.h"
#include "platform/core/log.h"
#include "scene/breakables.h"
#include "scene/layers.h"
#include "stats/analytics_script.h"
#include "tests/support/isolated_test.h"
#include "tests/support/rig.h"

namespace gameplay {

class DroneRig : public Rig {
public:
    explicit DroneRig(const RigOptions& o = {}) : Rig(o) {
        analytics = &scene.CreateObject("GameOverTracker").AddComponent<skyswing::AnalyticsScript>();
        analytics->player = player;
        analytics->manager = gm;
        tally = &scene.CreateObject("DroneInstances").AddComponent<skyswing::DestructionTally>();
        radius = player->gameObject().FindChild("DamageRadius");
        droneTemplate_ = skyswing::MakeDroneTemplate();
    }

    // A drone copied from the template at `at`, turned by `angle` degrees.
    skyswing::Drone& DroneAt(platform::Vec2 at, float angle = 0) {
        if (!scene.loaded()) Steps();
        auto& o = scene.Instantiate(*droneTemplate_, {at.x, at.y, 0}, {0, 0, angle});
        return *o.GetComponent<skyswing::Drone>();
    }
    static skyswing::DestrucibleSprite& PiecesOf(skyswing::Drone& d) {
        return *d.gameObject().GetComponent<skyswing::DestrucibleSprite>();
    }
    // Holds the character still where it is (no gravity, no walking force).
    void Hover() {
        scene.physics().SetGravity({0, 0});
        player->walkforce = 0;
    }

    skyswing::AnalyticsScript* analytics = nullptr;
    skyswing::DestructionTally* tally = nullptr;
    platform::GameObject* radius = nullptr;

private:
    std::unique_ptr<platform::ObjectTemplate> droneTemplate_;
};

}  // namespace gameplay
