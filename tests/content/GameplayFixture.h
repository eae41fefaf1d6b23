#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "content/EngineSetup.h"
#include "content/GameScenes.h"
#include "content/race/RaceDialogs.h"
#include "core/GameManager.h"
#include "core/GameplayOptions.h"
#include "core/RaceTags.h"
#include "core/SceneIndex.h"
#include "platform/math/Rotation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/RunContext.h"
#include "platform/scene/World.h"
#include "platform/settings/MemorySettingsStore.h"
#include "platform/ui/PointerDriver.h"
#include "race/LevelManager.h"

namespace gf::test {

/// The race chosen before the gameplay scene loads.
struct RaceChoice {
    int level = 1;
    int car = 0;
    int mode = 1;
    unsigned seed = 1;
    bool autopilot = false;
};

/// The game's own gameplay scene in a world with every engine service and a run of its own
/// (settings in memory), frames of 1/60 s.
class GameplayFixture : public ::testing::Test {
protected:
    void TearDown() override {
        world_.reset();
        context_.reset();
    }

    World& world() { return *world_; }
    GameManager& Game() { return GameManager::Instance(*context_); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world_->RunFrame(1.0 / 60.0);
    }
    LevelManager& Controller() { return *world_->FindComponent<LevelManager>(); }
    RacePhase Phase() { return Controller().Phase(); }

    /// Loads the gameplay scene for `choice` in a fresh run and world and closes the briefing.
    void OpenRace(const RaceChoice& choice) {
        world_.reset();
        context_ = std::make_unique<RunContext>(store_, choice.seed);
        GameManager& game = Game();
        game.Game_Mode = choice.mode;
        game.CurrentLevel = choice.level;
        game.Car_Id = choice.car;
        GameplayOptions::Of(*context_).autopilot = choice.autopilot;
        world_ = std::make_unique<World>(*context_);
        InstallEngineServices(*world_);
        RegisterGameScenes(*world_);
        world_->LoadSceneNow(scenes::kGameplay);
        Frames(2);
        ASSERT_TRUE(PointerDriver(*world_).Click(race_ui::kBriefingStart));
    }
    /// Opens a race of mode 1 (the rivals are unarmed) on level 1, runs it to GO and stands a
    /// wall of `size` across the road `distance` ahead of the player's car; returns the car.
    SceneObject* PlayerFacingAWall(float distance, const glm::vec3& size) {
        OpenRace({.level = 1, .car = 0, .mode = 1});
        if (HasFatalFailure()) return nullptr;
        RunToGo();
        if (HasFatalFailure()) return nullptr;
        SceneObject* player = world().FindWithTag(race_tags::kPlayer);
        if (!player) {
            ADD_FAILURE() << "no player car";
            return nullptr;
        }
        const Transform& at = player->GetTransform();
        SceneObject& wall = world().CreateObject("Wall");
        wall.GetTransform().SetPositionAndRotation(at.Position() + at.Forward() * distance + glm::vec3(0, 1.5f, 0),
                                                   LookRotation(at.Forward()));
        wall.AddComponent<BoxCollider>(size);
        return player;
    }
    /// Runs frames until the race is running (GO), at most `limit`.
    void RunToGo(int limit = 1200) {
        for (int i = 0; i < limit && Phase() != RacePhase::Racing; ++i) Frames(1);
        ASSERT_EQ(Phase(), RacePhase::Racing);
    }

    MemorySettingsStore store_;
    std::unique_ptr<RunContext> context_;
    std::unique_ptr<World> world_;
};

}  // namespace gf::test
