#pragma once

#include <gtest/gtest.h>

#include "content/EngineSetup.h"
#include "content/GameScenes.h"
#include "core/GameManager.h"
#include "core/Preferences.h"
#include "platform/scene/World.h"
#include "platform/settings/ActiveSettings.h"
#include "platform/settings/MemorySettingsStore.h"

namespace gf {

/// A headless world with every engine service and the game's scenes, over an in-memory
/// settings store, the run's game state fresh.
class GameplaySceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        SetActiveSettings(&store_);
        GameManager::ResetInstance();
        Preferences::ResetInstance();
        InstallEngineServices(world_);
        RegisterGameScenes(world_);
    }
    void TearDown() override {
        Preferences::ResetInstance();
        SetActiveSettings(nullptr);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world_.RunFrame(1.0 / 60.0);
    }

    MemorySettingsStore store_;
    World world_;
};

}  // namespace gf
