/*
 * Runs the flight sandbox in a complete world, with the engine services and game scenes installed,
 * and steps it at 60 frames a second. The tests check what the scene builds, how it answers
 * several pointers at once, and the way to and from the main menu. Input goes in as queued pointer
 * events or through a pointer driver and takes effect when frames run, so frames are stepped
 * before results are read.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/EngineSetup.h"
#include "content/GameScenes.h"
#include "core/SceneIndex.h"
#include "platform/input/Input.h"
#include "platform/observe/Observables.h"
#include "platform/render/Camera.h"
#include "platform/scene/RunContext.h"
#include "platform/scene/World.h"
#include "platform/settings/MemorySettingsStore.h"
#include "platform/ui/PointerDriver.h"
#include "platform/ui/UiLayout.h"
#include "sandbox/Character.h"

namespace gf {
namespace {

class SandboxSceneTest : public ::testing::Test {
protected:
    // Services and scenes have to be in place before the load, which looks the sandbox up by its
    // index.
    void SetUp() override {
        InstallEngineServices(world_);
        RegisterGameScenes(world_);
        world_.LoadSceneNow(scenes::kFlightSandbox);
        Frames(2);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world_.RunFrame(1.0 / 60.0);
    }
    // A name that nothing publishes reads as "?", so a comparison fails with a visible value. The
    // observable must hold a string; std::get throws for another type.
    std::string Observed(const char* name) const {
        const auto value = world_.GetService<Observables>()->Read(name);
        return value ? std::get<std::string>(*value) : std::string("?");
    }

    // The order of these members matters: the context is built on the store and the world on the
    // context, and they are destroyed in reverse.
    MemorySettingsStore store_;
    RunContext context_{store_};
    World world_{context_};
};

TEST_F(SandboxSceneTest, BuildsTheCourseAroundOneCameraInUse) {
    int gates = 0;
    int towers = 0;
    for (const SceneObject* object : world_.AllObjects()) {
        // Each comparison adds 1 when it is true and 0 when it is not.
        gates += object->Name() == "Gate";
        towers += object->Name() == "Tower";
    }
    EXPECT_EQ(gates, 24);
    EXPECT_EQ(towers, 9);
    int enabledCameras = 0;
    for (const Camera* camera : world_.FindComponents<Camera>(true)) enabledCameras += camera->Enabled();
    EXPECT_EQ(enabledCameras, 1);
    EXPECT_EQ(Camera::Current(world_)->Object().Name(), "ThirdPersonCamera");
    EXPECT_NE(world_.Find("Drone"), nullptr);
}

TEST_F(SandboxSceneTest, StickAndButtonsWorkUnderSeveralFingersAtOnce) {
    // One finger on the stick, dragged right of its middle: a right bank.
    const auto stick = ScreenRectOf(*world_.FindPath("Canvas/Stick"), ScreenSizeOf(world_));
    ASSERT_TRUE(stick.has_value());
    Input& input = *world_.GetService<Input>();
    // The stick gets a pointer id of its own, so that the driver's presses further down count as
    // other fingers and do not move or lift this one.
    const int finger = input.NewSyntheticPointerId();
    input.Queue(InputEvent::PointerDown(finger, stick->Center()));
    Frames(1);
    // Half the stick's width from its centre is its right edge, which gives the full axis value of
    // 1 checked below.
    input.Queue(InputEvent::PointerMove(finger, stick->Center() + glm::vec2(stick->Size().x * 0.5f, 0.0f)));
    Frames(30);
    const Character& flyer = *world_.FindComponent<Character>();
    // The flyer's right-hand direction points below the horizon when banked right; -0.1 is a tilt
    // of nearly 6 degrees.
    EXPECT_LT(flyer.GetTransform().Right().y, -0.1f) << "banked right";

    // Meanwhile other fingers sprint, switch the view and dodge.
    PointerDriver fingers(world_);
    // Sprint is pressed and kept down while the same driver clicks the other two buttons, and is
    // let go at the end of the test.
    fingers.Press("Canvas/Sprint");
    Frames(10);
    EXPECT_NEAR(flyer.MeasuredSpeed(), 30.0f, 0.01f);
    fingers.Click("Canvas/Camera");
    fingers.Click("Canvas/Dodge");
    Frames(3);
    EXPECT_EQ(Observed("flyer/camera"), "FPS");
    EXPECT_TRUE(flyer.IsDodging());
    EXPECT_EQ(input.GetAxis("Horizontal"), 1.0f) << "the stick is still held";

    input.Queue(InputEvent::PointerUp(finger, stick->Center()));
    fingers.Release("Canvas/Sprint");
    Frames(2);
    EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
}

TEST_F(SandboxSceneTest, MenuButtonLoadsTheMainMenu) {
    PointerDriver(world_).Click("Canvas/Menu");
    Frames(2);
    EXPECT_EQ(world_.CurrentSceneIndex(), scenes::kMainMenu);
}

TEST_F(SandboxSceneTest, TheMainMenuOpensTheSandbox) {
    // SetUp() has already loaded the sandbox. Going to the menu first replaces it, so the
    // character found at the end must come from the new load.
    world_.LoadSceneNow(scenes::kMainMenu);
    Frames(2);
    const SceneObject* entry = world_.Find("FlightSandbox");
    ASSERT_NE(entry, nullptr);
    PointerDriver(world_).Click(ObjectPath(*entry));
    Frames(2);
    EXPECT_EQ(world_.CurrentSceneIndex(), scenes::kFlightSandbox);
    EXPECT_NE(world_.FindComponent<Character>(), nullptr);
}

}  // namespace
}  // namespace gf
