/*
 * Assembles the playable scene: physics rules, HUD, character, rope, shop, camera, street, holders
 * for drones and coins, backdrop, section templates and sound. BuildGameScene runs the steps in
 * order, and the helpers hand back the objects that later steps need. The GameManager from the HUD
 * and the Player are the two hubs: their pointers are filled in as the things they refer to come
 * into being. The TemplateStore exists only once BuildLevel succeeds, so the popup, drone and
 * sprayer templates are added after it.
 */
#include "scene/game_scene.h"

#include "flow/game_manager.h"
#include "flow/game_over.h"
#include "platform/core/log.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/distance_joint2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/ui_world_point.h"
#include "player/button.h"
#include "player/camera_follow.h"
#include "player/view_bounds.h"
#include "player/contrast_look.h"
#include "player/player.h"
#include "player/rope.h"
#include "player/search_cue.h"
#include "enemies/destruction_tally.h"
#include "enemies/drone.h"
#include "scene/animations.h"
#include "scene/backdrop_builder.h"
#include "scene/breakables.h"
#include "scene/coin_template.h"
#include "scene/content_dir.h"
#include "scene/death_replay_builder.h"
#include "scene/hud_builder.h"
#include "scene/layers.h"
#include "scene/scene_looks.h"
#include "scene/slip_stream_builder.h"
#include "scene/section_templates.h"
#include "scene/shop_builder.h"
#include "scene/template_store.h"
#include "scene/tuning.h"
#include "shop/counter_pulse.h"
#include "shop/currency_manager.h"
#include "shop/player_outfit_manager.h"
#include "stats/analytics_script.h"
#include "stats/run_record.h"
#include "world/background_selector.h"
#include "world/passed_children_removal.h"
#include "world/delete_children.h"
#include "world/environment_spawning.h"
#include "world/section_map.h"

namespace skyswing {

using platform::GameObject;
using platform::Scene;
using platform::Vec2;

std::string DefaultSectionsDir() { return ContentDir() + "/sections"; }

void SetUpPhysics(Scene& s) {
    s.time().fixedDeltaTime = tuning::kPhysicsStep;
    s.physics().SetGravity({0, tuning::kGravity});
    // Trigger zones only meet the character; the rope's end meets nothing.
    for (int l = 0; l < 32; ++l) {
        // The character's pair is skipped, so it keeps the engine's setting. The trigger layer is
        // also cut off from itself: coins, drone hit boxes and sight cones share it and never
        // report one another.
        if (l != layers::kPlayer) s.physics().SetLayerCollision(layers::kTriggers, l, false);
        s.physics().SetLayerCollision(layers::kRope, l, false);
    }
}

// The character comes back only partly wired: BuildRope sets its rope, and BuildGameScene sets the
// manager, hook, environment and the rest once those objects exist.
GameObject& BuildPlayer(Scene& s) {
    auto& o = s.CreateObject("Player");
    o.SetTag("Player");
    o.SetLayer(layers::kPlayer);
    o.transform().SetPosition(tuning::kPlayerStart);
    auto& rb = o.AddComponent<platform::Rigidbody2D>();
    rb.mass = tuning::kPlayerMass;
    rb.linearDrag = tuning::kPlayerDrag;
    // Contacts cannot roll the circle, which would carry the SwingPoint child around with it.
    rb.freezeRotation = true;
    // Continuous collision for a fast body: its path between steps is swept, not just its end
    // position tested.
    rb.bullet = true;
    auto& body = o.AddComponent<platform::CircleCollider2D>();
    body.radius = tuning::kPlayerRadius;
    // Under Box2D's default mixing, the square root of the product, a zero here makes every
    // contact frictionless whatever the other surface's value.
    body.friction = 0;
    auto& anim = o.AddComponent<platform::Animator>();
    anim.controller = animations::Character();
    auto& swingPoint = s.CreateObject("SwingPoint", &o);
    swingPoint.transform().SetLocalPosition({0.2f, 0.7f, 0});
    auto& player = o.AddComponent<Player>();
    player.anim = &anim;
    player.swingPoint = &swingPoint;
    player.mask = platform::LayerBit(layers::kWorld);
    player.ropeRange = tuning::kRopeRange;
    player.minShootAngle = tuning::kMinShootAngle;
    player.maxShootAngle = tuning::kMaxShootAngle;
    player.maxSwingAngle = tuning::kMaxSwingAngle;
    player.maxWalkVelocity = tuning::kMaxWalkVelocity;
    AddDamageRadius(s, o);
    BuildSlipStream(s, o);
    return o;
}

// The rope object is a static body, so the character's pull cannot move it, and the joint ties the
// character's Rigidbody2D to it. BuildPlayer must therefore have run first. Rope and Player end up
// pointing at each other.
GameObject& BuildRope(Scene& s, Player& player) {
    auto& o = s.CreateObject("Rope");
    o.SetLayer(layers::kRope);
    auto& rb = o.AddComponent<platform::Rigidbody2D>();
    rb.bodyType = platform::BodyType::Static;
    auto& joint = o.AddComponent<platform::DistanceJoint2D>();
    joint.connectedBody = player.gameObject().GetComponent<platform::Rigidbody2D>();
    // Only a starting length: the joint is switched off straight after, so it holds nothing until
    // it is enabled.
    joint.SetDistance(2);
    joint.SetEnabled(false);
    auto& line = o.AddComponent<platform::LineRenderer>();
    line.width = 0.22f;
    line.color = {0.18f, 0.89f, 0.9f, 1};
    line.sortingOrder = 40;
    line.SetEnabled(false);
    auto& reticle = o.AddComponent<platform::SpriteRenderer>();
    reticle.sprite = "reticle/regular";
    reticle.size = {2.4f, 2.4f};
    reticle.sortingOrder = 45;
    auto& rope = o.AddComponent<Rope>();
    rope.joint2D = &joint;
    rope.lr = &line;
    rope.player = &player;
    rope.regularSprite = "reticle/regular";
    rope.swingingSprite = "reticle/swinging";
    rope.sprite = &reticle;
    o.AddComponent<HighContrastLook>().rope = &rope;
    player.rope = &rope;

    auto& cue = s.CreateObject("SearchCue");
    cue.SetLayer(layers::kRope);
    auto& scan = cue.AddComponent<platform::SpriteRenderer>();
    scan.sprite = "reticle/regular";
    scan.size = {1.6f, 1.6f};
    scan.color = {1, 1, 1, 0.5f};
    // Draws over the rope's line (40) and just under the reticle (45), so the reticle covers the
    // cue where they overlap.
    scan.sortingOrder = 44;
    // Only the picture is off; the object and its SearchCue stay active.
    scan.SetEnabled(false);
    auto& search = cue.AddComponent<SearchCue>();
    search.player = &player;
    search.sprite = &scan;
    return o;
}

namespace {

GameObject& BuildCamera(Scene& s, GameObject& player) {
    auto& o = s.CreateObject("Main Camera");
    // The tag has no space but the object's name does, so a lookup by name needs the other
    // spelling.
    o.SetTag("MainCamera");
    auto& camera = o.AddComponent<platform::Camera>();
    camera.fieldOfView = 96;
    camera.minAspect = tuning::kCameraMinAspect;
    auto& follow = o.AddComponent<CameraFollow>();
    follow.player = &player;
    follow.ylimit = tuning::kCameraYLimit;
    follow.offset = {tuning::kCameraOffsetX, 0, tuning::kCameraDepth};
    follow.multiplier = tuning::kCameraShiftPerDegree;
    follow.keepFramed = true;
    follow.landingMask = platform::LayerBit(layers::kWorld);
    // A copy taken now: changing the character's ropeRange later does not reach the framing.
    follow.framing.reachAbove = player.GetComponent<Player>()->ropeRange;
    // The street's lower edge, half its thickness below its centre: a street centred at 0 and 4
    // thick would end at -2.
    follow.framing.streetBottom = tuning::kGroundHeight - tuning::kGroundSize.y / 2;
    o.AddComponent<ViewBounds>();
    return o;
}

void BuildGround(Scene& s) {
    auto& o = s.CreateObject("Street");
    o.SetTag("Ground");
    o.SetLayer(layers::kWorld);
    auto& box = o.AddComponent<platform::BoxCollider2D>();
    box.size = tuning::kGroundSize;
    // Same size as the collider, so the picture matches what the character lands on.
    AddBoxLook(o, "Ground", tuning::kGroundSize, 5);
    auto& moving = o.AddComponent<MovingGround>();
    moving.groundHeight = tuning::kGroundHeight;
    moving.patternStep = tuning::kGroundTileWidth;
}

// Checks the number of maps before adding anything, so on failure the store object has no
// TemplateStore and the spawner gets no prefabs. Exactly the minimum number is enough.
bool BuildLevel(Scene& s, GameObject& store, EnvironmentSpawning& spawner, const std::string& dir) {
    auto report = world::LoadSectionLibrary(dir);
    if (report.sections.size() < world::kMinimumSections) {
        platform::Log::Error("Only " + std::to_string(report.sections.size()) + " playable section maps in " + dir +
                             "; the level needs at least " + std::to_string(world::kMinimumSections) + ".");
        return false;
    }
    auto& templates = store.AddComponent<TemplateStore>();
    // Prefabs keep the library's order. Each map is moved into its template, so report.sections
    // must not be read afterwards. The coin and drone templates are not in the store yet at this
    // point.
    for (auto& map : report.sections)
        spawner.prefabs.push_back(templates.Add(MakeSectionTemplate(std::move(map), &templates)));
    templates.Add(MakeCoinTemplate());
    (void)s;
    return true;
}

}  // namespace

// Expects a fresh scene: it creates objects without looking for existing ones, so a second call
// would double them.
bool BuildGameScene(Scene& s, const GameSceneOptions& options) {
    SetUpPhysics(s);
    // Runs after the general rules and rewrites the enemy and damage rows. Both agree where they
    // overlap: enemies against triggers, for instance, stays off.
    SetUpEnemyLayers(s);
    // Creation order is load order: the game manager opens the save store before anyone reads it,
    // and the wallet is there before any coin.
    HudParts hud = BuildHud(s);
    GameManager& gm = *hud.manager;
    auto& playerObject = BuildPlayer(s);
    auto& player = *playerObject.GetComponent<Player>();
    playerObject.AddComponent<PlayerOutfitManager>();
    auto& ropeObject = BuildRope(s, player);
    // Needs both the character and the rope, so it cannot be part of BuildHud.
    WireHud(s, hud, player, *ropeObject.GetComponent<Rope>());
    BuildShop(s, hud);
    BuildDeathReplay(s, hud);

    auto& wallet = s.CreateObject("Wallet").AddComponent<CurrencyManager>();
    wallet.manager = &gm;
    // Before any coin, so the target has moved with the camera when the coins step.
    auto& counterPoint = s.CreateObject("CoinCounterPoint").AddComponent<platform::UiWorldPoint>();
    counterPoint.element = hud.coinCounter;
    hud.coinCounter->AddComponent<CounterPulse>();
    // The wallet gets a world object standing in for the counter, which itself lives in the
    // interface.
    wallet.coinUI = &counterPoint.gameObject();
    gm.currencyManager = &wallet;
    gm.playerObject = &playerObject;

    auto& camera = BuildCamera(s, playerObject);
    gm.camera = camera.GetComponent<platform::Camera>();
    BuildGround(s);

    auto& tracker = s.CreateObject("GameOverTracker");
    auto& statistics = tracker.AddComponent<AnalyticsScript>();
    statistics.player = &player;
    statistics.manager = &gm;
    auto& record = tracker.AddComponent<RunRecord>();
    record.player = &player;
    record.manager = &gm;
    record.statistics = &statistics;
    auto& drones = s.CreateObject("DroneInstances");
    drones.AddComponent<DeleteChildren>();
    drones.AddComponent<DestructionTally>();
    // A live drone in pursuit is kept, since it may still catch the runner from behind. An idle or
    // destroyed one, or a copy without a Drone, answers false.
    drones.AddComponent<PassedChildrenRemoval>().keep = [](const GameObject& copy) {
        const auto* drone = copy.GetComponent<Drone>();
        return drone && drone->alive && drone->chasing;
    };
    // BuildEffectSounds finds this holder by name and skips the shared coin player if it is
    // absent.
    auto& coins = s.CreateObject("CoinInstances");
    coins.AddComponent<DeleteChildren>();
    coins.AddComponent<PassedChildrenRemoval>();
    auto& background = s.CreateObject("Background");
    // Added first because BuildBackdrop expects the selector on the object.
    background.AddComponent<randomBackgroundSelector>();
    BuildBackdrop(s, background, &gm, &player);
    auto& hook = s.CreateObject("Hook");

    auto& environment = s.CreateObject("Environment");
    auto& spawner = environment.AddComponent<EnvironmentSpawning>();
    spawner.wallSpacing = tuning::kWallSpacing;
    auto& store = s.CreateObject("Templates");
    // On false the scene stays half built: the character has no manager or hook, and there is no
    // sound, so it is not ready to play.
    if (!BuildLevel(s, store, spawner, options.sectionsDir.empty() ? DefaultSectionsDir() : options.sectionsDir))
        return false;
    gm.scorePopup = store.GetComponent<TemplateStore>()->Add(MakeScorePopupTemplate());
    store.GetComponent<TemplateStore>()->Add(MakeDroneTemplate());
    BuildSprayer(s, playerObject, *store.GetComponent<TemplateStore>());

    // These objects are created after the character, so nothing that runs during the build may
    // rely on these pointers.
    player.manager = &gm;
    player.hook = &hook;
    player.environment = &environment;
    player.gameOverObject = &hud.gameOver->gameObject();
    player.backgroundParent = &background;
    player.buttonObject = hud.holdButton;
    // Sound goes last because it attaches to what already exists: BuildEffectSounds searches for
    // shop boxes, restart buttons and the template store, and would miss any made later.
    BuildAudio(s, hud, camera, playerObject, options.audio);
    return true;
}

}  // namespace skyswing
