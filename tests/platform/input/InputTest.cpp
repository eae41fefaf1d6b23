/*
 * Drives the input service through a real world: each test queues events, runs a frame to apply
 * them, then reads axes, keys, buttons, pointers or tilt. State carries over from frame to frame
 * within a test, so the order of the frames matters. Virtual axes are the exception, as they are
 * set directly and read without a frame in between. The last test needs no world and checks the
 * name tables of keys and event kinds.
 */
#include <gtest/gtest.h>

#include <limits>

#include "TestFrame.h"
#include "platform/input/Input.h"
#include "platform/scene/World.h"

namespace gf {
namespace {

using test::kFrame;

// The world is declared before the reference because members are built in declaration order, and
// the service is created inside that world.
struct InputFixture : ::testing::Test {
    InputFixture() : input(world.EmplaceService<Input>()) {}

    // Events are queued before the frame runs, so the checks after this call see them applied.
    // With no arguments it just lets a frame pass, which ages edges and moves axis ramps.
    void Frame(std::initializer_list<InputEvent> events = {}) {
        for (const InputEvent& event : events) input.Queue(event);
        world.RunFrame(kFrame);
    }

    World world;
    Input& input;
};

TEST_F(InputFixture, HorizontalRampsTowardHeldKeysSnapsOnReversalAndFallsBack) {
    Frame({InputEvent::KeyDown(Key::Right)});
    EXPECT_NEAR(input.GetAxis("Horizontal"), 0.05f, 1e-5f);  // sensitivity 3 per second
    // Nine more frames make ten in all: 10 * 0.05 = 0.5. The next thirty would bring the ramp to
    // 2.0 without the cap at 1.
    for (int i = 0; i < 9; ++i) Frame();
    EXPECT_NEAR(input.GetAxis("Horizontal"), 0.5f, 1e-4f);
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(input.GetAxis("Horizontal"), 1.0f);  // never past 1

    // Reversing drops to 0 first, then ramps the other way from there.
    Frame({InputEvent::KeyUp(Key::Right), InputEvent::KeyDown(Key::A)});
    EXPECT_NEAR(input.GetAxis("Horizontal"), -0.05f, 1e-5f);

    // Both directions at once ask for 0: gravity pulls back, 3 per second.
    Frame({InputEvent::KeyDown(Key::D)});
    // The axis was at -0.05, and one frame of gravity gives back 0.05, so it reaches 0 without
    // crossing to the other side.
    EXPECT_NEAR(input.GetAxis("Horizontal"), 0.0f, 1e-5f);
    Frame({InputEvent::KeyUp(Key::A), InputEvent::KeyUp(Key::D)});
    EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(input.GetAxis("Vertical"), 0.0f);
}

TEST_F(InputFixture, AxisReadsTheStrongestOfKeysDeviceAndVirtualStick) {
    Frame({InputEvent::KeyDown(Key::W), InputEvent::AxisSet("Vertical", -0.3f)});
    // Strength is judged by magnitude and the sign is kept: 0.3 beats 0.05, so the result is
    // negative although the key pushes up.
    EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), -0.3f);  // the ramp is still at 0.05
    input.SetVirtualAxis("Vertical", 0.8f);
    EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), 0.8f);
    // An axis name not used before is accepted, and 7 is clamped to 1. A name that was never set
    // reads 0 instead of failing.
    input.SetVirtualAxis("Steer", 7.0f);
    EXPECT_FLOAT_EQ(input.GetAxis("Steer"), 1.0f);
    EXPECT_EQ(input.GetAxis("Nothing"), 0.0f);
}

TEST_F(InputFixture, KeyEdgesLastOneFrameAndATapWithinAFrameShowsBoth) {
    Frame({InputEvent::KeyDown(Key::G)});
    EXPECT_TRUE(input.GetKeyDown(Key::G));
    // Key names match in either case: "g" here and "G" below reach the same key.
    EXPECT_TRUE(input.GetKey("g"));
    Frame();
    EXPECT_FALSE(input.GetKeyDown(Key::G));
    EXPECT_TRUE(input.GetKey(Key::G));
    Frame({InputEvent::KeyUp(Key::G)});
    EXPECT_TRUE(input.GetKeyUp("G"));
    EXPECT_FALSE(input.GetKey(Key::G));
    Frame();
    EXPECT_FALSE(input.GetKeyUp(Key::G));

    // Held state reflects the end of the frame, while both edges are kept. Polling the held state
    // alone would miss this tap.
    Frame({InputEvent::KeyDown(Key::R), InputEvent::KeyUp(Key::R)});
    EXPECT_TRUE(input.GetKeyDown(Key::R));
    EXPECT_TRUE(input.GetKeyUp(Key::R));
    EXPECT_FALSE(input.GetKey(Key::R));
}

TEST_F(InputFixture, ButtonHeldByKeyAndDeviceReleasesOnlyWhenBothLetGo) {
    Frame({InputEvent::KeyDown(Key::Space)});
    EXPECT_TRUE(input.GetButtonDown("Jump"));
    Frame({InputEvent::ButtonDown("Jump")});
    EXPECT_FALSE(input.GetButtonDown("Jump"));  // already held
    // The device still holds the button, so letting go of the key gives no up edge. That edge
    // comes when the last holder releases.
    Frame({InputEvent::KeyUp(Key::Space)});
    EXPECT_TRUE(input.GetButton("Jump"));
    EXPECT_FALSE(input.GetButtonUp("Jump"));
    Frame({InputEvent::ButtonUp("Jump")});
    EXPECT_TRUE(input.GetButtonUp("Jump"));
    EXPECT_FALSE(input.GetButton("Jump"));

    Frame({InputEvent::ButtonDown("Fire")});
    EXPECT_TRUE(input.GetButtonDown("Fire"));
    EXPECT_FALSE(input.GetButton("Boost"));
}

TEST_F(InputFixture, BackKeyFromEscapeOrDevice) {
    Frame({InputEvent::KeyDown(Key::Escape)});
    EXPECT_TRUE(input.BackKeyPressed());
    EXPECT_TRUE(input.BackKeyHeld());
    Frame();
    EXPECT_FALSE(input.BackKeyPressed());
    EXPECT_TRUE(input.BackKeyHeld());
    Frame({InputEvent::KeyUp(Key::Escape)});
    EXPECT_TRUE(input.BackKeyReleased());
    EXPECT_FALSE(input.BackKeyHeld());

    // The device back events feed the same state as Escape, and a press and release within one
    // frame still reports both edges.
    Frame({InputEvent::BackDown(), InputEvent::BackUp()});
    EXPECT_TRUE(input.BackKeyPressed());
    EXPECT_TRUE(input.BackKeyReleased());
    EXPECT_FALSE(input.BackKeyHeld());
}

TEST_F(InputFixture, PointerPhasesFollowTheirEventsAndEndedPointersLeaveNextFrame) {
    Frame({InputEvent::PointerDown(3, {10, 20}), InputEvent::PointerDown(0, {50, 60})});
    ASSERT_EQ(input.PointerCount(), 2);
    // Pointers are listed in order of arrival, not by id, so id 3 comes before id 0.
    EXPECT_EQ(input.GetPointer(0).id, 3);
    EXPECT_EQ(input.GetPointer(0).phase, PointerPhase::Began);

    Frame({InputEvent::PointerMove(0, {55, 65})});
    // Pointer 3 got no event this frame, so its Began phase gives way to Stationary.
    EXPECT_EQ(input.FindPointer(3)->phase, PointerPhase::Stationary);
    EXPECT_EQ(input.FindPointer(0)->phase, PointerPhase::Moved);
    EXPECT_EQ(input.FindPointer(0)->position, glm::vec2(55, 65));

    Frame({InputEvent::PointerUp(3, {12, 22})});
    // An ended pointer stays findable for the frame in which it lifts, so callers can react to it.
    // One frame later the lookup returns null.
    EXPECT_EQ(input.FindPointer(3)->phase, PointerPhase::Ended);
    Frame();
    EXPECT_EQ(input.PointerCount(), 1);
    EXPECT_EQ(input.FindPointer(3), nullptr);
}

TEST_F(InputFixture, EventsThatChangeNothingAreDroppedFromTheAppliedList) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Of these ten events two survive, the first E press and the tilt. The rest repeat a held key,
    // release something not held, name no key, refer to unknown pointer 9 or carry NaN.
    Frame({InputEvent::KeyDown(Key::E), InputEvent::KeyDown(Key::E), InputEvent::KeyUp(Key::C),
           InputEvent::KeyDown(Key::None), InputEvent::PointerMove(9, {1, 1}), InputEvent::PointerUp(9, {1, 1}),
           InputEvent::PointerDown(1, {nan, 0}), InputEvent::AxisSet("Vertical", nan), InputEvent::ButtonUp("Fire"),
           InputEvent::Tilt({0.5f, 0, -1})});
    EXPECT_EQ(input.AppliedThisFrame(),
              (std::vector<InputEvent>{InputEvent::KeyDown(Key::E), InputEvent::Tilt({0.5f, 0, -1})}));
    Frame();
    EXPECT_TRUE(input.AppliedThisFrame().empty());
    // The latched frame number advances even when no events arrive.
    EXPECT_EQ(input.LatchedFrame(), world.GetTime().FrameCount());
}

TEST_F(InputFixture, TiltIsEmulatedFromHorizontalUntilADeviceReportsIt) {
    input.SetVirtualAxis("Horizontal", -0.4f);
    // The emulated vector takes x from the axis and keeps y at 0 and z at -1. After a device
    // report the virtual -0.4 no longer counts.
    EXPECT_EQ(input.Tilt(), glm::vec3(-0.4f, 0, -1));
    Frame({InputEvent::Tilt({0.2f, -0.9f, -0.3f})});
    EXPECT_TRUE(input.HasTiltSensor());
    EXPECT_EQ(input.Tilt(), glm::vec3(0.2f, -0.9f, -0.3f));
}

TEST(InputNames, KeyAndEventKindNamesRoundTrip) {
    // The cast relies on key values running from 0 to kKeyCount - 1 without gaps.
    for (std::size_t i = 0; i < kKeyCount; ++i) {
        const Key key = static_cast<Key>(i);
        EXPECT_EQ(KeyFromName(KeyName(key)), key) << KeyName(key);
    }
    EXPECT_STREQ(KeyName(Key::Digit7), "7");
    EXPECT_EQ(KeyFromName("escape"), Key::Escape);
    EXPECT_EQ(KeyFromName("Escape "), std::nullopt);

    // AxisSet serves as the last kind; one added after it would escape this loop unless the bound
    // moves too. Unlike key names, kind names are case-sensitive.
    for (int i = 0; i <= static_cast<int>(InputEventKind::AxisSet); ++i) {
        const auto kind = static_cast<InputEventKind>(i);
        EXPECT_EQ(InputEventKindFromName(InputEventKindName(kind)), kind) << InputEventKindName(kind);
    }
    EXPECT_STREQ(InputEventKindName(InputEventKind::PointerMove), "PointerMove");
    EXPECT_EQ(InputEventKindFromName("keydown"), std::nullopt);
}

}  // namespace
}  // namespace gf
