#include "app/ghost_runner.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

#include "app/art/character_art.h"
#include "app/character_rig.h"
#include "app/input_recording.h"
#include "flow/game_manager.h"
#include "flow/game_settings.h"
#include "platform/anim/animator.h"
#include "platform/core/atomic_file.h"
#include "platform/core/data_folder.h"
#include "platform/core/log.h"
#include "platform/core/regular_file.h"
#include "platform/core/tasks.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "player/player.h"
#include "player/rope.h"

namespace skyswing {
namespace {

using platform::Log;
namespace fs = std::filesystem;

// A cool blue, so the ghost never reads as the runner.
constexpr platform::Color kTint{0.55f, 1.0f, 1.0f, 1.0f};
// Behind the runner (50 and about) and its rope (40), in front of the level.
constexpr int kBehindRunner = 14;
constexpr int kRopeOrder = 32;  // behind the ghost's figure

// The seed's ghost as the data folder holds it; none when there is none or it cannot be believed.
std::optional<GhostTrack> ReadGhost(std::uint64_t seed) {
    const std::string path = GhostPath(seed);
    try {
        GhostTrack t = DecodeGhost(platform::ReadRegularFile(path, MaxGhostFileBytes()));
        if (t.seed != seed) throw GhostError("it belongs to seed " + std::to_string(t.seed));
        return t;
    } catch (const platform::FileReadError& e) {
        if (e.kind() != platform::FileReadError::Kind::Missing) Log::Warning("No ghost: " + std::string(e.what()));
    } catch (const std::exception& e) {
        Log::Warning("No ghost: " + path + " cannot be read (" + e.what() + "); the next run on seed " +
                     std::to_string(seed) + " makes a new one");
    }
    return std::nullopt;
}

void OnWorker(std::function<void()> job, const char* failure) {
    try {
        platform::Tasks::RunOnWorker(std::move(job));
    } catch (const std::exception& e) {
        Log::Warning(failure + std::string(e.what()));
    }
}

// Keeps the ghosts of the seeds played last: the oldest go, so that a year of the day's courses
// does not fill the disk. The one just written is never among them.
void PruneGhosts(const fs::path& folder, const fs::path& written) {
    std::vector<std::pair<fs::file_time_type, fs::path>> others;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const fs::path& p = entry.path();
        if (p.filename().string().starts_with("ghost-seed") && p.extension() == ".skyghost" && p != written)
            others.emplace_back(entry.last_write_time(ec), p);
    }
    if (others.size() < kKeptGhosts) return;
    std::sort(others.begin(), others.end());
    for (std::size_t i = 0; i + kKeptGhosts - 1 < others.size(); ++i) fs::remove(others[i].second, ec);
}

void WriteGhost(const std::string& path, std::vector<std::uint8_t> bytes) {
    OnWorker(
        [path, bytes = std::move(bytes)] {
            try {
                std::error_code ignored;
                fs::create_directories(fs::path(path).parent_path(), ignored);
                platform::ReplaceFileAtomically(path, bytes);
                PruneGhosts(fs::path(path).parent_path(), path);
            } catch (const std::exception& e) {
                Log::Warning("The ghost of this run could not be kept: " + std::string(e.what()));
            }
        },
        "The ghost of this run could not be kept: ");
}

const std::string& StateName(std::uint8_t index) {
    static const auto names = [] {
        std::array<std::string, kGhostStates.size()> n;
        for (std::size_t i = 0; i < n.size(); ++i) n[i] = kGhostStates[i];
        return n;
    }();
    return names[std::min<std::size_t>(index, names.size() - 1)];
}

}  // namespace

std::string GhostPath(std::uint64_t seed) {
    return platform::DataFolder::Path() + "/replays/ghost-seed" + std::to_string(seed) + ".skyghost";
}

void GhostRunner::Start() {
    player_ = scene().FindObjectOfType<Player>();
    if (player_) {
        body_ = player_->gameObject().GetComponent<platform::Rigidbody2D>();
        animator_ = player_->gameObject().GetComponent<platform::Animator>();
        settledSeen_ = player_->RunsSettled();
        if (player_->swingPoint) hand_ = player_->swingPoint->transform().localPosition().XY();
    }
    seed_ = scene().seed();
    kept_ = ReadGhost(seed_);
    taking_.poses.reserve(kMaxGhostPoses);
    Show(0, 0);
}

void GhostRunner::FixedUpdate() {
    if (!player_) return;
    CloseSettledRun();
    if (player_->RunBegun() && (!takingRun_ || player_->RunStartedAt() != takingStart_)) BeginRun();
    if (takingRun_ && player_->playerAlive) TakePose();
}

void GhostRunner::LateUpdate() {
    if (!player_) return;
    CloseSettledRun();
    const double runTime = scene().time().time - player_->RunStartedAt();
    Show(Visibility(runTime), runTime);
}

void GhostRunner::OnApplicationQuit() { CloseSettledRun(); }

void GhostRunner::CloseSettledRun() {
    if (player_->RunsSettled() == settledSeen_) return;
    settledSeen_ = player_->RunsSettled();
    if (!takingRun_) return;
    takingRun_ = false;
    const GameManager* manager = player_->manager.Get();
    Keep(manager ? manager->lastRunScore : 0);
}

void GhostRunner::BeginRun() {
    takingRun_ = true;
    takingStart_ = player_->RunStartedAt();
    // The menu may have switched the scene to another seed's course (the day's) since.
    if (scene().seed() != seed_) {
        seed_ = scene().seed();
        kept_ = ReadGhost(seed_);
        openingCourse_.reset();
    }
    // Later runs of a session go on drawing the level where the run before left off: a course
    // of their own, which the ghost of another course would run straight through.
    const std::uint64_t course = scene().levelRandom().Fingerprint();
    if (!openingCourse_) openingCourse_ = course;
    taking_.poses.clear();
    taking_.course = course;
    taking_.step = time().fixedDeltaTime;
    following_ = kept_ && kept_->course == course && kept_->version == GameVersion() && !kept_->poses.empty();
    if (following_) {
        Log::Info("Racing the ghost of your best run on seed " + std::to_string(kept_->seed) + ": " +
                  std::to_string(kept_->score) + " points");
        // A ghost raced counts as played: it stays among the kept ones.
        OnWorker(
            [path = GhostPath(seed_)] {
                std::error_code ignored;
                fs::last_write_time(path, fs::file_time_type::clock::now(), ignored);
            },
            "The ghost's file could not be touched: ");
    }
    afterDeath_ = 1;
}

void GhostRunner::TakePose() {
    if (taking_.poses.size() >= kMaxGhostPoses) return;
    // The body's pose after the last step, which the runner is drawn toward; the run's first
    // pose is where the run put it (a restart moves the runner back by hand, after that step).
    // The ghost glides over the rare steps where the runner is moved by hand.
    GhostPose p;
    if (body_ && !taking_.poses.empty()) {
        p.position = body_->currentPosition();
        p.rotation = body_->currentRotation();
    } else {
        p.position = player_->transform().position().XY();
        p.rotation = player_->transform().RotationZ();
    }
    if (const Rope* r = player_->rope.Get(); r && r->swinging) {
        p.roped = true;
        p.anchor = r->transform().position().XY();
    }
    if (platform::Animator* a = animator_.Get()) {
        p.state = GhostStateIndex(a->CurrentStateName());
        p.stateTime = std::max(0.0f, a->NormalizedTime());
    }
    taking_.poses.push_back(p);
}

void GhostRunner::Keep(int score) {
    if (taking_.course != openingCourse_ || taking_.poses.empty()) return;
    const bool keptIsForThisCourse = kept_ && kept_->course == taking_.course && kept_->version == GameVersion();
    if (keptIsForThisCourse && score <= kept_->score) return;
    taking_.version = GameVersion();
    taking_.seed = seed_;
    taking_.score = score;
    kept_ = taking_;
    Log::Info("A new ghost for seed " + std::to_string(taking_.seed) + ": " + std::to_string(score) + " points");
    WriteGhost(GhostPath(taking_.seed), EncodeGhost(*kept_));
}

float GhostRunner::Visibility(double runTime) {
    if (!following_ || !GameSettings::Current().ghost || !player_->RunBegun()) return 0;
    if (!player_->playerAlive) afterDeath_ = std::max(0.0f, afterDeath_ - time().deltaTime / fadeSeconds);
    const double fade = fadeSeconds;
    const double in = runTime / fade;
    const double out = 1 - (runTime - kept_->Length()) / fade;
    return std::min({afterDeath_, static_cast<float>(std::clamp(std::min(in, out), 0.0, 1.0))});
}

void GhostRunner::Show(float visibility, double runTime) {
    platform::GameObject* f = figure.Get();
    if (!f) return;
    platform::LineRenderer* line = rope.Get();
    if (visibility <= 0) {
        if (f->activeSelf()) f->SetActive(false);
        if (line && line->enabled()) line->SetEnabled(false);
        visibility_ = 0;
        return;
    }
    if (!f->activeSelf()) f->SetActive(true);
    const GhostPose pose = kept_->At(runTime);
    gameObject().transform().SetPosition({pose.position.x, pose.position.y, 0});
    gameObject().transform().SetEulerAngles({0, 0, pose.rotation});
    if (CharacterRig* r = rig.Get()) r->Apply(PoseFor(StateName(pose.state), pose.stateTime));
    if (line) {
        if (line->enabled() != pose.roped) line->SetEnabled(pose.roped);
        const platform::Vec2 hand = pose.position + platform::Rotate(hand_, pose.rotation);
        line->SetPosition(0, {hand.x, hand.y, 0});
        line->SetPosition(1, {pose.anchor.x, pose.anchor.y, 0});
    }
    if (visibility == visibility_) return;
    visibility_ = visibility;
    if (line) {
        line->color = ropeColor;
        line->color.a *= alpha * visibility;
    }
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (platform::SpriteRenderer* s = parts[i].Get()) {
            s->color = partColors[i];
            s->color.a *= alpha * visibility;
        }
}

GhostRunner& AddGhost(platform::Scene& scene) {
    auto& ghost = scene.CreateObject("Ghost");
    auto& runner = ghost.AddComponent<GhostRunner>();
    platform::GameObject& figure = AddFigure(scene, ghost);
    runner.figure = figure;
    if (auto* rig = figure.GetComponent<CharacterRig>()) {
        rig->SetEnabled(false);
        runner.rig = rig;
    }
    for (std::size_t i = 0; i < art::kBodyParts.size(); ++i) {
        platform::GameObject* part = figure.FindChild(art::kBodyParts[i].category);
        auto* sprite = part ? part->GetComponent<platform::SpriteRenderer>() : nullptr;
        if (!sprite) continue;
        sprite->sortingOrder -= kBehindRunner;
        // One light tint, the far limbs a little darker: against the night sky the ghost reads
        // by its outline, not its shading.
        const float shade = art::kBodyParts[i].farSide ? 0.8f : 1.0f;
        runner.partColors[i] = {kTint.r * shade, kTint.g * shade, kTint.b * shade, 1};
        runner.parts[i] = sprite;
    }
    auto& line = ghost.AddComponent<platform::LineRenderer>();
    line.width = 0.22f;
    line.sortingOrder = kRopeOrder;
    line.SetEnabled(false);
    runner.rope = line;
    runner.ropeColor = kTint;
    figure.SetActive(false);
    return runner;
}

}  // namespace skyswing
