/*
 * Plays a race in a test window by feeding it mouse, finger, key and virtual controller input,
 * then checks the race phase, the clock, the buttons and the car's movement. The fixture loads the
 * gameplay scene first. Each race test then calls StartRacing, because the briefing and countdown
 * must be over before it pauses or drives. Input only waits in SDL until RunFrames advances the
 * window, so checks come after at least one frame. The two tests at the end use no fixture and
 * cover a start without a display and the parsing of command line values.
 */
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "app/CommandLine.h"
#include "app/window/WindowRunner.h"
#include "content/GameScenes.h"
#include "content/hud/GameplayHud.h"
#include "content/race/RaceDialogs.h"
#include "core/GameManager.h"
#include "core/GameplayOptions.h"
#include "core/Preferences.h"
#include "core/SceneIndex.h"
#include "platform/scene/RunContext.h"
#include "platform/settings/MemorySettingsStore.h"
#include "platform/ui/Button.h"
#include "race/LevelManager.h"
#include "race/PlayerCarCollision.h"
#include "vehicle/VehicleControl.h"
#include "window/WindowFixture.h"

namespace gf {
namespace {

/// The race of level 1 in mode 0 in an offscreen window, played through SDL events only.
class WindowRaceTest : public WindowFixture {
protected:
    // Briefing closed, the countdown lasts about four seconds of frames.
    static constexpr int kCountdownFrames = 5 * 60;

    void SetUp() override {
        // These choices are written before the gameplay scene loads, so that the race is set up
        // from them and not from values left over. Autopilot is off so that the test's own input
        // is what drives the car.
        GameManager::Instance(context_).Game_Mode = 0;
        GameManager::Instance(context_).CurrentLevel = 1;
        GameManager::Instance(context_).Car_Id = 0;
        GameplayOptions::Of(context_).autopilot = false;
        WindowFixture::SetUp();
        // A fatal assertion in the base SetUp returns from that function only, so without this
        // check the lines below would go on to use a window or world that was never made.
        if (HasFatalFailure()) return;
        RegisterGameScenes(GetWorld());
        GetWorld().LoadSceneNow(scenes::kGameplay);
        RunFrames(2);
    }

    LevelManager& Controller() { return *GetWorld().FindComponent<LevelManager>(); }

    // A missing object is reported with EXPECT, since ASSERT cannot be used in a function that
    // returns a value. The caller then gets (0, 0) and the test goes on, already marked as failed.
    glm::vec2 SdlCenterOfPath(const char* path) {
        SceneObject* object = GetWorld().FindPath(path);
        EXPECT_NE(object, nullptr) << path;
        return object ? SdlCenterOf(*object) : glm::vec2(0.0f);
    }

    // Press and release fall in separate frames, so the button is seen held for one frame before
    // it is let go. A click therefore costs two frames of race time.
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
    // Confirms that the clock runs before the click; otherwise the zero expected below would prove
    // nothing.
    ASSERT_GT(GetWorld().GetTime().TimeScale(), 0.0f);
    const double before = GetWorld().GetTime().GameTime();

    MouseClick(race_ui::kPauseButton);
    // Twelve frames pass after the time was read, two in the click and ten here. A clock that kept
    // running would go well past the limit of three frames below.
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
    // Copies taken before any input: `car` refers to the live transform, while the distances below
    // need the position and axes the car had at the start.
    const glm::vec3 start = car.Position();
    const glm::vec3 forward = car.Forward();
    const glm::vec3 right = car.Right();

    // The finger ids 7 and 8 keep the two touches apart. The later lift must carry id 8 again to
    // end the steering touch and leave the throttle's touch alone.
    PushFinger(SDL_FINGERDOWN, 7, SdlCenterOfPath(hud::kThrottle));
    PushFinger(SDL_FINGERDOWN, 8, SdlCenterOfPath(hud::kSteerRight));
    // The heading's turn to the right, summed frame by frame (positive: clockwise from above).
    float turned = 0.0f;
    // The dot product of the new forward and the previous right axis is the sine of the turn made
    // in that frame. Two degrees to the right give 0.035, and asin returns 0.035 radians; a left
    // turn counts as negative. Adding small steps also keeps the sum right beyond 90 degrees,
    // where a single asin over the whole drive would fold back.
    for (int i = 0; i < 90; ++i) {
        const glm::vec3 rightBefore = car.Right();
        RunFrames(1);
        turned += std::asin(std::clamp(glm::dot(car.Forward(), rightBefore), -1.0f, 1.0f));
    }

    const glm::vec3 moved = car.Position() - start;
    // The dot products split the movement along the starting axes. With forward (0, 0, 1) and
    // right (1, 0, 0), a move of (1, 0, 6) gives 6 and 1, which passes both limits.
    EXPECT_GT(glm::dot(moved, forward), 4.0f);
    EXPECT_GT(glm::dot(moved, right), 0.5f);
    EXPECT_GT(turned, glm::radians(15.0f));

    // Lifting the steering finger keeps the throttle held.
    PushFinger(SDL_FINGERUP, 8, SdlCenterOfPath(hud::kSteerRight));
    RunFrames(1);
    EXPECT_FALSE(GetWorld().FindPath(hud::kSteerRight)->GetComponent<Button>()->IsPressed());
    EXPECT_TRUE(GetWorld().FindPath(hud::kThrottle)->GetComponent<Button>()->IsPressed());
}

/// The player's car's travel along its own forward and right axes, and its turn to the right
/// (radians), over `frames` frames.
struct Drive {
    float forward = 0.0f;
    float right = 0.0f;
    float turned = 0.0f;
};

// Adds keyboard input and a measured drive to the race fixture, so that keys and a controller can
// be held to much the same limits as the two fingers above.
class WindowDeviceDrivingTest : public WindowRaceTest {
protected:
    // Push the input before calling this, as the first frame run here already counts. Distances
    // are measured along the axes the car had on entry, not along its changing heading. With zero
    // frames all three results are 0.
    Drive DriveFor(int frames) {
        const Transform& car = GetWorld().FindComponent<Player_CarCollision>()->GetTransform();
        const glm::vec3 start = car.Position();
        const glm::vec3 forward = car.Forward();
        const glm::vec3 right = car.Right();
        Drive drive;
        for (int i = 0; i < frames; ++i) {
            const glm::vec3 rightBefore = car.Right();
            RunFrames(1);
            // Rounding can push the dot product of two unit vectors slightly past 1, for which
            // asin returns NaN; the clamp prevents that.
            drive.turned += std::asin(std::clamp(glm::dot(car.Forward(), rightBefore), -1.0f, 1.0f));
        }
        drive.forward = glm::dot(car.Position() - start, forward);
        drive.right = glm::dot(car.Position() - start, right);
        return drive;
    }

    // SDL copies the event into its queue, so the local variable may go out of scope. A pushed
    // event does not change SDL's own keyboard state, so it reaches only code that reads key
    // events.
    static void PushKey(Uint32 type, SDL_Keycode key) {
        SDL_Event event{};
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = key;
        SDL_PushEvent(&event);
    }
};

TEST_F(WindowDeviceDrivingTest, ArrowKeysDriveTheCarBesideTheTouchControls) {
    StartRacing();
    RunFrames(120);
    ASSERT_EQ(GameManager::Instance(GetWorld().Context()).Controls_Id, 0) << "the stored choice stays touch";
    PushKey(SDL_KEYDOWN, SDLK_UP);
    PushKey(SDL_KEYDOWN, SDLK_RIGHT);
    const Drive drive = DriveFor(90);
    EXPECT_GT(drive.forward, 4.0f);
    EXPECT_GT(drive.right, 0.5f);
    EXPECT_GT(drive.turned, glm::radians(15.0f));

    // Letting go releases what the keys held; a finger on the on-screen pedal still drives.
    PushKey(SDL_KEYUP, SDLK_UP);
    PushKey(SDL_KEYUP, SDLK_RIGHT);
    // The checks below compare with exactly 0, so the controls get 30 frames to come back to rest.
    RunFrames(30);
    const VehicleControl& car =
        *GetWorld().FindComponent<Player_CarCollision>()->Object().GetComponent<VehicleControl>();
    EXPECT_EQ(car.accelFwd, 0.0f);
    EXPECT_EQ(car.steerAmount, 0.0f);
    // The keys are up by now, so a full accelFwd of 1 can only come from this finger. It stays
    // down while Space is pressed, which shows that the two inputs add up.
    PushFinger(SDL_FINGERDOWN, 7, SdlCenterOfPath(hud::kThrottle));
    RunFrames(2);
    EXPECT_EQ(car.accelFwd, 1.0f);
    PushKey(SDL_KEYDOWN, SDLK_SPACE);
    RunFrames(2);
    EXPECT_TRUE(car.brake) << "Space is the handbrake";
    EXPECT_EQ(car.accelFwd, 1.0f) << "a key leaves the held pedal alone";
}

TEST_F(WindowDeviceDrivingTest, AGameControllerDrivesTheCar) {
    // The device is attached and its triggers set to rest before the race starts, so the briefing
    // and countdown run with the controller already present.
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(device);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    // A virtual joystick's axes rest at their middle; a trigger at rest reads its minimum.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_JOYSTICK_AXIS_MIN);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MIN);
    StartRacing();
    RunFrames(120);
    // SDL applies values set on a virtual joystick at its next joystick update, so they take
    // effect in the frames DriveFor runs. The left stick's maximum on X is full right.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MAX);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, SDL_JOYSTICK_AXIS_MAX);
    const Drive drive = DriveFor(90);
    EXPECT_GT(drive.forward, 4.0f);
    EXPECT_GT(drive.turned, glm::radians(15.0f));

    // Trigger and stick rest at different values: the trigger at its minimum, the stick at 0.
    // Setting the trigger to 0 would leave it half pressed.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MIN);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_B, 1);
    RunFrames(2);
    const VehicleControl& car =
        *GetWorld().FindComponent<Player_CarCollision>()->Object().GetComponent<VehicleControl>();
    EXPECT_EQ(car.accelFwd, 0.0f);
    EXPECT_TRUE(car.brake) << "B is the handbrake";
    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(device);
}

TEST(WindowDisplay, AMissingDisplayIsSaidInOneLineAndExitsNonZero) {
    const char* savedDriver = std::getenv("SDL_VIDEODRIVER");
    // Copied at once, because the pointer from getenv may no longer be valid after the environment
    // is changed below.
    const std::string driver = savedDriver ? savedDriver : "";
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "gridfire-no-display-test";
    // With a driver forced through this variable SDL would not need a display at all. Removing it
    // makes SDL look for one, and DISPLAY then names a server that should not exist.
    unsetenv("SDL_VIDEODRIVER");
    setenv("DISPLAY", ":987", 1);
    const CommandLineResult parsed = ParseCommandLine({"--window", "--frames", "1", "--data-dir", dir.string()});
    ASSERT_EQ(parsed.error, "");
    std::ostringstream out;
    std::ostringstream err;
    const int code = RunWindowed(parsed.options, out, err);
    unsetenv("DISPLAY");
    // The driver is put back before the results are checked, so later tests in the same process
    // can open their windows again.
    if (!driver.empty()) setenv("SDL_VIDEODRIVER", driver.c_str(), 1);
    std::filesystem::remove_all(dir);

    EXPECT_EQ(code, kNoWindowExitCode);
    EXPECT_EQ(out.str(), "");
    const std::string message = err.str();
    EXPECT_NE(message.find("no usable display"), std::string::npos) << message;
    EXPECT_NE(message.find(":987"), std::string::npos) << message;
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
}

TEST(WindowCommandLine, ScreenshotMomentAndWeaponTakeOnlySensibleValues) {
    // Each list must be refused: zero, negative and non-numeric moments, weapon numbers on both
    // sides of the range, and an option whose value is missing. That last list has one element,
    // hence the size check in the message.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{{"--screenshot-at", "0"},
                                                                                      {"--screenshot-at", "-1"},
                                                                                      {"--screenshot-at", "soon"},
                                                                                      {"--weapon", "3"},
                                                                                      {"--weapon", "-1"},
                                                                                      {"--weapon"}}) {
        EXPECT_NE(ParseCommandLine(args).error, "") << args[0] << ' ' << (args.size() > 1 ? args[1] : "");
    }
    // Covers both ways of giving a value, as the next argument and after an equals sign. 12.5 has
    // an exact binary form, so comparing it with EXPECT_EQ is sound.
    const CommandLineResult parsed =
        ParseCommandLine({"--race", "--weapon", "1", "--screenshot", "race.png", "--screenshot-at=12.5"});
    EXPECT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.weapon, 1);
    EXPECT_EQ(parsed.options.screenshotAt, 12.5);
}

}  // namespace
}  // namespace gf
