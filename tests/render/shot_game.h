#pragma once
// The game as the README's pictures show it: a dressed runner in a scene on a fresh data folder
// of its own under the build's picture folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/character_rig.h"
#include "platform/core/data_folder.h"
#include "platform/core/log.h"
#include "platform/scene/scene.h"
#include "save/simple_save.h"
#include "scene/game_scene.h"

namespace render_shots {

// The folder the pictures go to; the game's data folder is `data` inside it, emptied first.
inline std::filesystem::path ShotFolder(const std::string& data) {
    const std::filesystem::path dir = std::filesystem::path(SKYSWING_BINARY_DIR) / "render_shots";
    std::filesystem::remove_all(dir / data);
    std::filesystem::create_directories(dir / data);
    platform::DataFolder::SetOverride((dir / data).string());
    save::SimpleSave::ResetForTests();
    platform::Log::SetQuiet(true);
    return dir;
}

inline ::testing::AssertionResult BuildDressedGame(platform::Scene& scene) {
    if (!skyswing::BuildGameScene(scene, {})) return ::testing::AssertionFailure() << "the game scene did not build";
    skyswing::DressRunner(scene, *scene.FindWithTag("Player"));
    return ::testing::AssertionSuccess();
}

}  // namespace render_shots
