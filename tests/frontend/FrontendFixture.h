#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "content/EngineSetup.h"
#include "content/GameScenes.h"
#include "core/AdMessages.h"
#include "core/GameManager.h"
#include "core/Preferences.h"
#include "platform/input/Input.h"
#include "platform/scene/RunContext.h"
#include "platform/scene/World.h"
#include "platform/settings/MemorySettingsStore.h"
#include "platform/ui/PointerDriver.h"

namespace gf::test {

/// Stands in for the ad orchestrator: keeps the names of the requests it receives.
class AdRequestLog : public Component {
public:
    void ShowBanner() { received.emplace_back(kShowBanner.name); }
    void HideBanner() { received.emplace_back(kHideBanner.name); }
    void ShowNativeAd() { received.emplace_back(kShowNativeAd.name); }
    void HideNativeAd() { received.emplace_back(kHideNativeAd.name); }
    void ShowVideoAd() { received.emplace_back(kShowVideoAd.name); }
    static constexpr auto kMessages =
        MessageTable(On<&AdRequestLog::ShowBanner>(kShowBanner), On<&AdRequestLog::HideBanner>(kHideBanner),
                     On<&AdRequestLog::ShowNativeAd>(kShowNativeAd), On<&AdRequestLog::HideNativeAd>(kHideNativeAd),
                     On<&AdRequestLog::ShowVideoAd>(kShowVideoAd));

    std::vector<std::string> received;
};

/// A world with the game's engine services and scenes, over a run context with a memory
/// settings store and fresh game state. Scenes the game does not build yet are stand-ins holding one object named
/// "Scene N", so every transition can be seen.
class FrontendFixture : public ::testing::Test {
protected:
    void SetUp() override {
        InstallEngineServices(world_);
        RegisterGameScenes(world_);
        for (int index = 0; index <= 5; ++index) {
            if (world_.HasScene(index)) continue;
            world_.RegisterScene(index, [index](SceneLoadContext& context) {
                context.GetWorld().CreateObject("Scene " + std::to_string(index));
            });
        }
    }
    /// The "ads" object, kept across scene loads as the real one is.
    AdRequestLog& AddAdsObject() {
        SceneObject& ads = world_.CreateObject(kAdsObjectName);
        world_.KeepAcrossLoads(ads);
        return ads.AddComponent<AdRequestLog>();
    }
    void Open(int scene) {
        world_.LoadSceneNow(scene);
        Frames(1);
    }
    void Frames(int count, double dt = 1.0 / 60.0) {
        for (int i = 0; i < count; ++i) world_.RunFrame(dt);
    }
    /// A finger's tap on the widget at `path`, taking effect in the next frame.
    void Tap(std::string_view path) {
        ASSERT_TRUE(PointerDriver(world_).Click(path)) << path;
        Frames(1);
    }
    bool Shown(std::string_view path) const {
        const SceneObject* object = world_.FindPath(path);
        return object && object->ActiveInHierarchy();
    }
    int Stored(std::string_view key) const { return store_.GetInt(key, -1); }
    Input& GetInput() { return *world_.GetService<Input>(); }
    GameManager& Game() { return GameManager::Instance(context_); }

    MemorySettingsStore store_;
    RunContext context_{store_};
    World world_{context_};
};

}  // namespace gf::test
