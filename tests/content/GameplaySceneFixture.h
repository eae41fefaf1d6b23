#pragma once

#include <gtest/gtest.h>

#include "content/EngineSetup.h"
#include "content/GameScenes.h"
#include "platform/scene/RunContext.h"
#include "platform/scene/World.h"
#include "platform/settings/MemorySettingsStore.h"

namespace gf {

/// A headless world with every engine service and the game's scenes, in a fresh run over an
/// in-memory settings store.
class GameplaySceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        InstallEngineServices(world_);
        RegisterGameScenes(world_);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world_.RunFrame(1.0 / 60.0);
    }

    MemorySettingsStore store_;
    RunContext context_{store_};
    World world_{context_};
};

}  // namespace gf
