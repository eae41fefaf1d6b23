// The race's HUD and dialogs as a player meets them: layout on every screen shape, keys for the
// dialogs, the steering choice, the followed car and what the briefing says.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/GameplaySceneFixture.h"
#include "content/hud/GameplayHud.h"
#include "content/race/RaceDialogs.h"
#include "content/race/SteeringChoice.h"
#include "core/GameManager.h"
#include "core/SceneIndex.h"
#include "core/StoredKeys.h"
#include "platform/input/Input.h"
#include "platform/scene/World.h"
#include "platform/settings/MemorySettingsStore.h"
#include "platform/ui/PointerDriver.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "race/LevelManager.h"
#include "race/Minimap.h"
#include "platform/ui/UiRect.h"
#include "vehicle/VehicleCamera.h"
#include "vehicle/VehicleControl.h"

namespace gf {
namespace {

// Controller(), Camera() and PlayerCar() look their object up in the world on every call and
// dereference it, so Load() must have run first. GetInput() asks the world for a service instead,
// which is why the screen shape can be set before a scene is loaded.
class RaceScreenTest : public GameplaySceneFixture {
protected:
    void Load() {
        world_.LoadSceneNow(scenes::kGameplay);
        Frames(2);
    }
    Input& GetInput() { return *world_.GetService<Input>(); }
    LevelManager& Controller() { return *world_.FindComponent<LevelManager>(); }
    VehicleCamera& Camera() { return *world_.FindComponent<VehicleCamera>(); }
    SceneObject& PlayerCar() { return *Camera().PlayerCar(); }
    // True when the path exists and the object is active together with its parents. A path that
    // finds nothing counts as not shown, so EXPECT_FALSE(Shown(...)) also holds for an object that
    // was not built.
    bool Shown(const char* path) {
        const SceneObject* object = world_.FindPath(path);
        return object && object->ActiveInHierarchy();
    }
    // Takes the race from the briefing to GO and needs Load() first. The loop leaves as soon as
    // the phase is Racing; 600 frames is just the ceiling that keeps a stuck countdown from
    // hanging the test, and the assertion after it tells the two endings apart.
    void StartRacing() {
        PointerDriver(world_).Click(race_ui::kBriefingStart);
        for (int i = 0; i < 600 && Controller().Phase() != RacePhase::Racing; ++i) Frames(1);
        ASSERT_EQ(Controller().Phase(), RacePhase::Racing);
    }
};

constexpr const char* kTouchMark = "Dialogs/Pause/Steering/Touch/Selected";
constexpr const char* kTiltMark = "Dialogs/Pause/Steering/Tilt/Selected";

// Each side may stick out by up to half a unit, so tiny layout differences do not fail the test:
// against an outer left edge of 132, an inner edge at 131.5 passes and one at 131.4 fails.
bool Inside(const Rect& inner, const Rect& outer) {
    constexpr float kSlack = 0.5f;
    return inner.min.x >= outer.min.x - kSlack && inner.min.y >= outer.min.y - kSlack &&
           inner.max.x <= outer.max.x + kSlack && inner.max.y <= outer.max.y + kSlack;
}

// The comparisons are strict, so rectangles that merely share an edge do not overlap: one ending
// at x = 100 and one beginning at x = 100 may stand side by side.
bool Overlap(const Rect& a, const Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// Searching backwards from position 0 leaves position 0 as the one place a match can start, so the
// rest of the text is not scanned.
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

struct ScreenShape {
    const char* name;
    glm::vec2 size;
    glm::vec4 insets;  // left, bottom, right, top
};

// Every widget stays inside the screen's safe area, and no two controls cover each other or the
// dashboard and race texts, from a 4:3 tablet to a 21:9 monitor and a notched phone.
TEST_F(RaceScreenTest, HudAndBriefingFitEveryScreenShape) {
    const ScreenShape shapes[] = {{"4:3", {1024, 768}, {}},
                                  {"16:9", {1280, 720}, {}},
                                  {"16:9 small", {640, 360}, {}},
                                  {"19.5:9 with a notch", {2340, 1080}, {132, 0, 132, 0}},
                                  {"phone page with a notch and a home bar", {844, 390}, {47, 21, 47, 0}},
                                  {"21:9", {1680, 720}, {}}};
    for (const ScreenShape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        // Size and insets go in before Load(), so the scene is loaded and runs its first frames at
        // this shape. The safe area is then read back from the input, the same source the insets
        // were given to.
        GetInput().SetScreenSize(shape.size);
        GetInput().SetSafeAreaInsets(shape.insets);
        Load();
        const Rect safe = GetInput().SafeArea();
        std::vector<WidgetInfo> controls;
        std::vector<WidgetInfo> readouts;
        for (const WidgetInfo& widget : UiSystem::ActiveWidgets(world_)) {
            // Full-screen covers and the damage wash are meant to spill over.
            if (StartsWith(widget.path, "HUD/Blood") || StartsWith(widget.path, "Dialogs/Cover")) continue;
            EXPECT_TRUE(Inside(widget.screenRect, safe)) << widget.path << " leaves the screen";
            // The pause button sits under Dialogs/ but is on screen during the race, so it joins
            // the HUD's buttons here. Other dialog buttons are held to the safe area alone, since
            // a dialog may lie over the HUD.
            if (widget.kind == "Button" && (StartsWith(widget.path, "HUD/") || widget.path == "Dialogs/PauseButton"))
                controls.push_back(widget);
            if (!StartsWith(widget.path, "HUD/")) continue;
            if (widget.path == "HUD/Dashboard" || widget.path == hud::kMinimap ||
                StartsWith(widget.path, "HUD/TopBar/Race/"))
                readouts.push_back(widget);
        }
        // Guards the loops below, which would pass without checking anything if the path or kind
        // filters above stopped matching.
        ASSERT_GT(controls.size(), 10u);
        for (std::size_t i = 0; i < controls.size(); ++i) {
            // Starting at i + 1 compares each pair of controls once and no control with itself.
            // Readouts are compared with controls but not with one another.
            for (std::size_t j = i + 1; j < controls.size(); ++j) {
                EXPECT_FALSE(Overlap(controls[i].screenRect, controls[j].screenRect))
                    << controls[i].path << " covers " << controls[j].path;
            }
            for (const WidgetInfo& readout : readouts) {
                EXPECT_FALSE(Overlap(controls[i].screenRect, readout.screenRect))
                    << controls[i].path << " covers " << readout.path;
            }
        }
    }
}

// The scene is loaded again for each key because the first key already moves the race on to the
// countdown, and the second has to meet a briefing too.
TEST_F(RaceScreenTest, EnterOrSpacePressesStart) {
    for (Key key : {Key::Return, Key::Space}) {
        SCOPED_TRACE(KeyName(key));
        Load();
        ASSERT_EQ(Controller().Phase(), RacePhase::Briefing);
        GetInput().Queue(InputEvent::KeyDown(key));
        Frames(1);
        // The release is sent as well, so the key is not still held in the same world when the
        // next round loads.
        GetInput().Queue(InputEvent::KeyUp(key));
        Frames(1);
        EXPECT_EQ(Controller().Phase(), RacePhase::Countdown);
    }
}

// Press and release are queued before a single frame runs, so by the end of that frame the key is
// up again. The dialog opens only if the press itself is noticed; asking whether the key is held
// would miss it.
TEST_F(RaceScreenTest, AnEscapeTapWithinOneFrameOpensTheExitDialog) {
    Load();
    StartRacing();
    GetInput().Queue(InputEvent::KeyDown(Key::Escape));
    GetInput().Queue(InputEvent::KeyUp(Key::Escape));
    Frames(1);
    EXPECT_EQ(Controller().Phase(), RacePhase::ExitDialog);
}

TEST_F(RaceScreenTest, WrongWayIsNotDrawnThroughADialog) {
    Load();
    StartRacing();
    SceneObject& warning = *world_.FindPath(race_ui::kWrongWay);
    // Looks for the warning among the widgets the UI system reports, not at the object's own flag,
    // because under a dialog the two are expected to differ: the flag stays set while the widget
    // is left out.
    auto drawn = [this] {
        for (const WidgetInfo& widget : UiSystem::ActiveWidgets(world_)) {
            if (widget.path == race_ui::kWrongWay) return true;
        }
        return false;
    };
    warning.SetActive(true);  // as the race raises it
    Frames(1);
    EXPECT_TRUE(drawn());
    PointerDriver(world_).Click(race_ui::kPauseButton);
    Frames(1);
    ASSERT_EQ(Controller().Phase(), RacePhase::Paused);
    EXPECT_FALSE(drawn());
    EXPECT_TRUE(warning.ActiveSelf()) << "the race's warning itself stays raised";
    PointerDriver(world_).Click(race_ui::kResume);
    Frames(1);
    EXPECT_TRUE(drawn());
}

// A steering choice has to reach three places: the car's control mode, the game manager's
// Controls_Id and the stored key, with 1 for tilt and 0 for touch. The choice buttons belong to
// the pause dialog, so the race is paused first, and the car's mode must change before the race is
// resumed.
TEST_F(RaceScreenTest, PauseDialogSwitchesBetweenTouchAndTiltSteering) {
    Load();
    StartRacing();
    const VehicleControl& car = *PlayerCar().GetComponent<VehicleControl>();
    ASSERT_EQ(car.controlMode, ControlMode::touch);
    PointerDriver(world_).Click(race_ui::kPauseButton);
    Frames(1);
    ASSERT_TRUE(Shown(steering_ui::kTilt));
    EXPECT_TRUE(Shown(kTouchMark));

    PointerDriver(world_).Click(steering_ui::kTilt);
    Frames(1);
    EXPECT_EQ(car.controlMode, ControlMode::Accelrometer_);
    EXPECT_EQ(GameManager::Instance(world_.Context()).Controls_Id, 1);
    EXPECT_EQ(ReadKey(world_.Context().Settings(), keys::kControlsId), 1);
    EXPECT_FALSE(Shown(hud::kSteerLeft));
    EXPECT_TRUE(Shown(kTiltMark));
    EXPECT_FALSE(Shown(kTouchMark));

    PointerDriver(world_).Click(steering_ui::kTouch);
    Frames(1);
    EXPECT_EQ(car.controlMode, ControlMode::touch);
    EXPECT_EQ(ReadKey(world_.Context().Settings(), keys::kControlsId), 0);
    PointerDriver(world_).Click(race_ui::kResume);
    Frames(1);
    EXPECT_TRUE(Shown(hud::kSteerLeft));
}

TEST_F(RaceScreenTest, BriefingListsTheControlsOfTheSteeringChoice) {
    // Finds the label anew on every call, because Load() in between replaces the scene. A missing
    // label or text gives a placeholder, so the searches below fail with a readable message rather
    // than on a null pointer.
    auto briefingControls = [this] {
        const SceneObject* label = world_.FindPath("Dialogs/Briefing/Controls");
        const Text* text = label ? label->GetComponent<Text>() : nullptr;
        return text ? text->text : std::string("(no controls text)");
    };
    Load();
    EXPECT_NE(briefingControls().find("Touch"), std::string::npos) << briefingControls();
    EXPECT_NE(briefingControls().find("Space brake"), std::string::npos) << briefingControls();
    // Tilt lasts while both the stored and the in-memory choice say so (a later race of the run).
    GameManager::Instance(world_.Context()).Controls_Id = 1;
    WriteKey(world_.Context().Settings(), keys::kControlsId, 1);
    // The briefing is loaded a second time so that its text is made from the tilt choice set just
    // above.
    Load();
    EXPECT_NE(briefingControls().find("Tilt"), std::string::npos) << briefingControls();
}

TEST_F(RaceScreenTest, ViewButtonFollowsTheRivalsAndMyCarReturnsToThePlayersCar) {
    Load();
    StartRacing();
    SceneObject& player = PlayerCar();
    EXPECT_FALSE(Shown(hud::kMyCar));
    PointerDriver(world_).Click(hud::kView);
    Frames(1);
    const SceneObject* followed = Camera().target.Get();
    ASSERT_NE(followed, nullptr);
    EXPECT_NE(followed, &player);
    EXPECT_EQ(followed->Tag(), "Enemy") << "the view cycles through this race's rivals";
    EXPECT_TRUE(Shown(hud::kMyCar));

    PointerDriver(world_).Click(hud::kMyCar);
    Frames(1);
    EXPECT_EQ(Camera().target.Get(), &player);
    EXPECT_EQ(Camera().Switch, 0);
    EXPECT_TRUE(player.GetComponent<VehicleControl>()->activeControl);
    EXPECT_FALSE(Shown(hud::kMyCar));

    // A stopped car (destroyed, or done) is not handed control again: the button stays away.
    PointerDriver(world_).Click(hud::kView);
    Frames(1);
    // The view is on a rival again, the state in which the button was shown earlier in this test.
    // Control being switched off is the one thing that differs, so it must be what hides the
    // button.
    player.GetComponent<VehicleControl>()->activeControl = false;
    Frames(1);
    EXPECT_FALSE(Shown(hud::kMyCar));
}

// The minimap shows the raced level's cars, the player's dot follows the player's car across the
// map, and the lap clock runs from GO.
TEST_F(RaceScreenTest, TheMinimapFollowsTheCarsAndTheLapClockRuns) {
    Load();
    StartRacing();
    const SceneObject* map = world_.FindPath(hud::kMinimap);
    ASSERT_TRUE(map && map->ActiveInHierarchy());
    const Minimap& minimap = *map->GetComponent<Minimap>();
    int shown = 0;
    // The marker list can hold more entries than the level has cars, so the active dots are
    // counted rather than the list's size.
    for (const Minimap::Marker& marker : minimap.markers) shown += marker.dot->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(shown, 1 + static_cast<int>(world_.FindAllWithTag("Enemy").size()))
        << "the player's car and each rival of the raced level, not the three cars left in the garage";

    // Reads a dot's place from its anchor, a fraction of the map's width and height. A car without
    // a marker records a failure and yields (0, 0), which also fails the range check further down.
    const auto dotOf = [&](const SceneObject& car) -> glm::vec2 {
        for (const Minimap::Marker& marker : minimap.markers)
            if (marker.car.Get() == &car) return marker.dot->GetComponent<UiRect>()->anchorMin;
        ADD_FAILURE() << "no dot for " << car.Name();
        return {};
    };
    const glm::vec2 before = dotOf(PlayerCar());
    const glm::vec3 carBefore = PlayerCar().GetTransform().Position();
    // The driver is a named variable because the throttle is pressed and not released: the finger
    // stays down through all the frames below.
    PointerDriver throttle(world_);
    ASSERT_TRUE(throttle.Press(hud::kThrottle));
    Frames(150);
    const glm::vec3 moved = PlayerCar().GetTransform().Position() - carBefore;
    const glm::vec2 dotMoved = dotOf(PlayerCar()) - before;
    // Makes sure the car has really travelled over the ground before directions are compared;
    // normalising a vector of zero length would give no usable direction.
    ASSERT_GT(glm::length(glm::vec2(moved.x, moved.z)), 5.0f);
    // The dot product of two unit vectors is the cosine of the angle between them, so 0.95 allows
    // about 18 degrees. World x is matched with the map's x and world z with its y.
    EXPECT_GT(glm::dot(glm::normalize(dotMoved), glm::normalize(glm::vec2(moved.x, moved.z))), 0.95f)
        << "the dot moves the way the car does, seen from above";
    // Adding the movement back to the start gives the dot's present place, so both the first and
    // the last position must lie strictly inside the map.
    for (float coordinate : {before.x, before.y, dotMoved.x + before.x, dotMoved.y + before.y}) {
        EXPECT_GT(coordinate, 0.0f);
        EXPECT_LT(coordinate, 1.0f);
    }

    const std::string lap = world_.FindPath(hud::kLapTime)->GetComponent<Text>()->text;
    // The prefix accepts any time under ten seconds, such as 0:02.5, and the next check rules out
    // a clock still standing at zero. The best lap stays a dash because no lap has been completed
    // yet.
    EXPECT_TRUE(StartsWith(lap, "TIME 0:0")) << lap;
    EXPECT_NE(lap, "TIME 0:00.0");
    EXPECT_EQ(world_.FindPath(hud::kBestLap)->GetComponent<Text>()->text, "BEST -");
}

}  // namespace
}  // namespace gf
