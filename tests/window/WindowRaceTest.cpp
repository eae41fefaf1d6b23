#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "app/CommandLine.h"
#include "content/GameScenes.h"
#include "content/hud/GameplayHud.h"
#include "core/GameplayOptions.h"
#include "content/race/RaceDialogs.h"
#include "core/GameManager.h"
#include "core/Preferences.h"
#include "core/SceneIndex.h"
#include "platform/scene/RunContext.h"
#include "platform/settings/MemorySettingsStore.h"
#include "platform/ui/Button.h"
#include "race/LevelManager.h"
#include "race/PlayerCarCollision.h"
#include "window/WindowFixture.h"

namespace gf {
namespace {

/// The race of level 1 in mode 0 in an offscreen window, played through SDL events only.
class WindowRaceTest : public WindowFixture {
protected:
    // Briefing closed, the countdown lasts about four seconds of frames.
    static constexpr int kCountdownFrames = 5 * 60;

    void SetUp() override {
        GameManager::Instance(context_).Game_Mode = 0;
        GameManager::Instance(context_).CurrentLevel = 1;
        GameManager::Instance(context_).Car_Id = 0;
        GameplayOptions::Of(context_).autopilot = false;
        WindowFixture::SetUp();
        if (HasFatalFailure()) return;
        RegisterGameScenes(GetWorld());
        GetWorld().LoadSceneNow(scenes::kGameplay);
        RunFrames(2);
    }

    LevelManager& Controller() { return *GetWorld().FindComponent<LevelManager>(); }

    glm::vec2 SdlCenterOfPath(const char* path) {
        SceneObject* object = GetWorld().FindPath(path);
        EXPECT_NE(object, nullptr) << path;
        return object ? SdlCenterOf(*object) : glm::vec2(0.0f);
    }

    void MouseClick(const char* path) {
        const glm::vec2 at = SdlCenterOfPath(path);
        PushMouse(SDL_MOUSEBUTTONDOWN, at);
        RunFrames(1);
        PushMouse(SDL_MOUSEBUTTONUP, at);
        RunFrames(1);
    }

    /// Taps the briefing's start button and waits out the countdown.
    void StartRacing() {
        ASSERT_EQ(Controller().Phase(), RacePhase::Briefing);
        MouseClick(race_ui::kBriefingStart);
        RunFrames(kCountdownFrames);
        ASSERT_EQ(Controller().Phase(), RacePhase::Racing);
    }

};

TEST_F(WindowRaceTest, MousePressOnThePauseButtonStopsTime) {
    StartRacing();
    ASSERT_GT(GetWorld().GetTime().TimeScale(), 0.0f);
    const double before = GetWorld().GetTime().GameTime();

    MouseClick(race_ui::kPauseButton);
    RunFrames(10);
    EXPECT_EQ(GetWorld().GetTime().TimeScale(), 0.0f);
    EXPECT_EQ(Controller().Phase(), RacePhase::Paused);
    EXPECT_TRUE(GetWorld().FindPath(race_ui::kPausePanel)->ActiveInHierarchy());
    // Game time moved only for the frames up to the click.
    EXPECT_LT(GetWorld().GetTime().GameTime() - before, 3.0 * kFrame);
}

TEST_F(WindowRaceTest, TwoFingersOnThrottleAndSteerRightDriveForwardAndTurnRight) {
    StartRacing();
    const Transform& car = GetWorld().FindComponent<Player_CarCollision>()->GetTransform();
    // The rivals leave the grid first; one may nudge the car on its way.
    RunFrames(120);
    const glm::vec3 start = car.Position();
    const glm::vec3 forward = car.Forward();
    const glm::vec3 right = car.Right();

    PushFinger(SDL_FINGERDOWN, 7, SdlCenterOfPath(hud::kThrottle));
    PushFinger(SDL_FINGERDOWN, 8, SdlCenterOfPath(hud::kSteerRight));
    // The heading's turn to the right, summed frame by frame (positive: clockwise from above).
    float turned = 0.0f;
    for (int i = 0; i < 90; ++i) {
        const glm::vec3 rightBefore = car.Right();
        RunFrames(1);
        turned += std::asin(std::clamp(glm::dot(car.Forward(), rightBefore), -1.0f, 1.0f));
    }

    const glm::vec3 moved = car.Position() - start;
    EXPECT_GT(glm::dot(moved, forward), 4.0f);
    EXPECT_GT(glm::dot(moved, right), 0.5f);
    EXPECT_GT(turned, glm::radians(15.0f));

    // Lifting the steering finger keeps the throttle held.
    PushFinger(SDL_FINGERUP, 8, SdlCenterOfPath(hud::kSteerRight));
    RunFrames(1);
    EXPECT_FALSE(GetWorld().FindPath(hud::kSteerRight)->GetComponent<Button>()->IsPressed());
    EXPECT_TRUE(GetWorld().FindPath(hud::kThrottle)->GetComponent<Button>()->IsPressed());
}

TEST(WindowCommandLine, ScreenshotMomentAndWeaponTakeOnlySensibleValues) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--screenshot-at", "0"}, {"--screenshot-at", "-1"}, {"--screenshot-at", "soon"}, {"--weapon", "3"},
             {"--weapon", "-1"}, {"--weapon"}}) {
        EXPECT_NE(ParseCommandLine(args).error, "") << args[0] << ' ' << (args.size() > 1 ? args[1] : "");
    }
    const CommandLineResult parsed =
        ParseCommandLine({"--race", "--weapon", "1", "--screenshot", "race.png", "--screenshot-at=12.5"});
    EXPECT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.weapon, 1);
    EXPECT_EQ(parsed.options.screenshotAt, 12.5);
}

}  // namespace
}  // namespace gf
