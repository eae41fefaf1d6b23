#pragma once

#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/Preferences.h"
#include "platform/input/Input.h"
#include "platform/scene/RunContext.h"
#include "platform/scene/World.h"
#include "platform/settings/MemorySettingsStore.h"

namespace gf {

/// A world with input on a fresh install; scenes 0 (the menu) and 2 (the race)
/// are empty stand-ins so loads can be seen.
class StandInScenesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        world_.EmplaceService<Input>();
        world_.RegisterScene(0, [](SceneLoadContext& context) { context.GetWorld().CreateObject("Menu"); });
        world_.RegisterScene(2, [](SceneLoadContext& context) { context.GetWorld().CreateObject("Race"); });
        world_.RegisterScene(3, [](SceneLoadContext&) {});
        world_.LoadSceneNow(3);
    }
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) world_.RunFrame(1.0 / 60.0);
    }

    /// A fresh install: nothing stored, the run's records forgotten.
    void FreshInstall() {
        store_ = MemorySettingsStore();
        context_.ForgetRecords();
    }
    GameManager& Game() { return GameManager::Instance(context_); }

    MemorySettingsStore store_;
    RunContext context_{store_};
    World world_{context_};
};

}  // namespace gf
