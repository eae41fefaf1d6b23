/*
 * Pushes SDL events into a real offscreen window and checks what reaches the buttons, the input
 * service and the frame loop. Events wait in SDL's queue until RunFrames lets the app read them,
 * so each test pushes first, runs frames, then looks at the result. Mouse and touch tests observe
 * buttons through counters, while the others query Input directly. The last test also shows that
 * losing focus stops world time and audio.
 */
#include <SDL.h>

#include "app/window/SdlInputDevices.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "window/WindowFixture.h"

namespace gf {
namespace {

class WindowInputTest : public WindowFixture {
protected:
    // The button callbacks hold references to these counters, so a Counts has to outlive every
    // frame in which its button can fire.
    struct Counts {
        int presses = 0;
        int releases = 0;
        int clicks = 0;
    };

    /// A button on a 1280×720 canvas (drawn at half scale in the 640×360 window).
    SceneObject& AddButton(const char* name, glm::vec2 anchor, Counts& counts) {
        // The canvas is created on first use and shared by later buttons. The pointer belongs to
        // the current world, so it would not survive a call to Open, which makes a fresh one.
        if (!canvas_) {
            canvas_ = &GetWorld().CreateObject("Canvas");
            canvas_->AddComponent<Canvas>();
        }
        SceneObject& object = GetWorld().CreateObject(name, canvas_);
        auto& rect = object.AddComponent<UiRect>();
        // Equal anchors pin the button to a point, so sizeDelta is its full size: 200 canvas
        // units, or 100 pixels at half scale.
        rect.anchorMin = rect.anchorMax = anchor;
        rect.sizeDelta = {200.0f, 200.0f};
        object.AddComponent<Image>().sprite = "pedal";
        auto& button = object.AddComponent<Button>();
        button.onPress.Add([&counts] { ++counts.presses; });
        button.onRelease.Add([&counts] { ++counts.releases; });
        button.onClick.Add([&counts] { ++counts.clicks; });
        return object;
    }

    SceneObject* canvas_ = nullptr;
};

TEST_F(WindowInputTest, MouseClickOnAButtonRunsItsClick) {
    Counts counts;
    // A quarter of 640 and half of 360 put the centre at (160, 180), so the button stays well
    // clear of the point (5, 5) clicked later.
    SceneObject& pause = AddButton("Pause", {0.25f, 0.5f}, counts);
    RunFrames(1);
    const glm::vec2 at = SdlCenterOf(pause);

    PushMouse(SDL_MOUSEBUTTONDOWN, at);
    // A frame between press and release makes the held state visible: the press is counted at
    // once, the click only when the button comes up.
    RunFrames(1);
    EXPECT_TRUE(pause.GetComponent<Button>()->IsPressed());
    EXPECT_EQ(counts.presses, 1);
    PushMouse(SDL_MOUSEBUTTONUP, at);
    RunFrames(1);
    EXPECT_EQ(counts.clicks, 1);
    EXPECT_FALSE(pause.GetComponent<Button>()->IsPressed());

    // A click beside the button reaches nothing.
    PushMouse(SDL_MOUSEBUTTONDOWN, {5.0f, 5.0f});
    PushMouse(SDL_MOUSEBUTTONUP, {5.0f, 5.0f});
    RunFrames(1);
    EXPECT_EQ(counts.presses, 1);
}

TEST_F(WindowInputTest, TwoFingersHoldTwoButtonsAtOnce) {
    Counts throttle;
    Counts steer;
    SceneObject& pedal = AddButton("Throttle", {0.8f, 0.3f}, throttle);
    SceneObject& left = AddButton("Left", {0.2f, 0.3f}, steer);
    RunFrames(1);

    PushFinger(SDL_FINGERDOWN, 11, SdlCenterOf(pedal));
    PushFinger(SDL_FINGERDOWN, 42, SdlCenterOf(left));
    // No further finger events arrive during these three frames, so the buttons must stay held
    // without them.
    RunFrames(3);
    EXPECT_TRUE(pedal.GetComponent<Button>()->IsPressed());
    EXPECT_TRUE(left.GetComponent<Button>()->IsPressed());
    const Input& input = *GetWorld().GetService<Input>();
    // An assertion rather than an expectation, because the next line reads pointer 1.
    ASSERT_EQ(input.PointerCount(), 2);
    EXPECT_NE(input.GetPointer(0).id, input.GetPointer(1).id);

    // Lifting one finger keeps the other button held.
    PushFinger(SDL_FINGERUP, 11, SdlCenterOf(pedal));
    RunFrames(1);
    EXPECT_FALSE(pedal.GetComponent<Button>()->IsPressed());
    EXPECT_TRUE(left.GetComponent<Button>()->IsPressed());
    // The finger was lifted where it went down, so the release counts as a click.
    EXPECT_EQ(throttle.clicks, 1);
    EXPECT_EQ(steer.releases, 0);
}

TEST_F(WindowInputTest, KeysAndControllerReachTheInputService) {
    // SDL_PushEvent copies the event into the queue, so the same key variable can be changed and
    // pushed again.
    const auto push = [](SDL_Event event) { SDL_PushEvent(&event); };
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    push(key);
    key.key.keysym.sym = SDLK_a;
    push(key);
    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    // The largest value of SDL's 16-bit axis, which has to arrive as exactly 1.0 on "Vertical".
    axis.caxis.value = 32767;
    push(axis);
    SDL_Event button{};
    button.type = SDL_CONTROLLERBUTTONDOWN;
    button.cbutton.button = SDL_CONTROLLER_BUTTON_B;
    push(button);
    RunFrames(1);

    const Input& input = *GetWorld().GetService<Input>();
    EXPECT_TRUE(input.BackKeyPressed());
    EXPECT_TRUE(input.GetKey(Key::A));
    EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), 1.0f);
    EXPECT_TRUE(input.GetButton("Handbrake"));

    struct Case {
        SDL_Keycode sdl;
        Key key;
    };
    // Covers a letter, a digit, a function key and named keys; Caps Lock stands for keys without a
    // counterpart, which map to Key::None.
    for (const Case& c :
         {Case{SDLK_z, Key::Z}, Case{SDLK_7, Key::Digit7}, Case{SDLK_F11, Key::F11}, Case{SDLK_RETURN, Key::Return},
          Case{SDLK_PAGEDOWN, Key::PageDown}, Case{SDLK_CAPSLOCK, Key::None}}) {
        EXPECT_EQ(SdlInputDevices::KeyFromSdl(c.sdl), c.key) << SDL_GetKeyName(c.sdl);
    }
}

TEST_F(WindowInputTest, HeldQEmulatesTiltAndLosingFocusHoldsTheGame) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    // The E key is pressed and never released, so it counts as held for all 20 frames and tilts
    // towards positive x.
    key.key.keysym.sym = SDLK_e;
    SDL_PushEvent(&key);
    RunFrames(20);
    const Input& input = *GetWorld().GetService<Input>();
    EXPECT_TRUE(input.HasTiltSensor());
    EXPECT_GT(input.Tilt().x, 0.5f);

    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    // The event carries the ID of the app's own window, taken from the current GL window.
    focus.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&focus);
    RunFrames(1);
    // The count is taken after the frame that handles the focus loss, so the five app frames that
    // follow must leave it unchanged.
    const std::int64_t heldAt = GetWorld().GetTime().FrameCount();
    RunFrames(5);
    EXPECT_TRUE(app_->Held());
    EXPECT_EQ(GetWorld().GetTime().FrameCount(), heldAt);
    EXPECT_TRUE(GetWorld().GetService<AudioSystem>()->IsPaused());

    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&focus);
    // The app still reads events while held, and the frame that sees focus return already advances
    // the world, hence heldAt + 1.
    RunFrames(1);
    EXPECT_FALSE(app_->Held());
    EXPECT_EQ(GetWorld().GetTime().FrameCount(), heldAt + 1);
    EXPECT_FALSE(GetWorld().GetService<AudioSystem>()->IsPaused());
}

}  // namespace
}  // namespace gf
