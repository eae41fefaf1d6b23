/*
 * Translates SDL keyboard, mouse, touch and game controller events into InputEvents queued on the
 * shared Input. Handle sorts each event to a helper, which queues the result at once; tilt is the
 * exception, as events only move its target and Update eases towards it and queues the vector.
 * Update therefore has to be called regularly with the elapsed seconds. Positions are in drawable
 * pixels with y pointing up, and the fields remember what is held or was last sent, so that
 * repeats are dropped.
 */
#include "app/window/SdlInputDevices.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "platform/input/Input.h"
#include "platform/input/InputEvent.h"

namespace gf {
namespace {

constexpr float kStickDeadZone = 0.15f;
constexpr float kKeyTilt = 0.8f;  // sideways tilt, in g, while Q or E is held
constexpr float kTiltRatePerSecond = 4.0f;
constexpr int kMaxFingers = 999;  // PointerDriver's ids start at 1000

// Rescales what lies beyond the dead zone so the value starts from 0 at its edge instead of
// jumping to 0.15: half deflection gives (0.5 - 0.15) / 0.85, about 0.41. The clamp matters for
// -32768, which would fall just below -1.
float StickValue(Sint16 raw) {
    const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    const float magnitude = std::abs(v);
    if (magnitude < kStickDeadZone) return 0.0f;
    return std::copysign((magnitude - kStickDeadZone) / (1.0f - kStickDeadZone), v);
}

float TriggerValue(Sint16 raw) { return std::clamp(static_cast<float>(raw) / 32767.0f, 0.0f, 1.0f); }

// Returns null for a button without a mapping, and the caller then queues nothing.
const char* ControllerButtonName(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_B: return "Handbrake";
        case SDL_CONTROLLER_BUTTON_X: return "Boost";
        case SDL_CONTROLLER_BUTTON_A:
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "Fire";
        case SDL_CONTROLLER_BUTTON_Y: return "Camera";
        default: return nullptr;
    }
}

}  // namespace

SdlInputDevices::SdlInputDevices(Input& input) : input_(input) {
    // A window without focus (offscreen, tests) still hears its controllers.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
}

SdlInputDevices::~SdlInputDevices() { SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER); }

// The range cases rely on the Key enumerators for letters, digits and F1 to F12 being consecutive
// and in SDL's order. Key::None marks a key that is not forwarded.
Key SdlInputDevices::KeyFromSdl(std::int32_t keycode) {
    if (keycode >= SDLK_a && keycode <= SDLK_z)
        return static_cast<Key>(KeyIndex(Key::A) + static_cast<std::size_t>(keycode - SDLK_a));
    if (keycode >= SDLK_0 && keycode <= SDLK_9) {
        return static_cast<Key>(KeyIndex(Key::Digit0) + static_cast<std::size_t>(keycode - SDLK_0));
    }
    if (keycode >= SDLK_F1 && keycode <= SDLK_F12) {
        return static_cast<Key>(KeyIndex(Key::F1) + static_cast<std::size_t>(keycode - SDLK_F1));
    }
    switch (keycode) {
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_SPACE: return Key::Space;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_AC_BACK: return Key::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Return;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LCTRL: return Key::LeftCtrl;
        case SDLK_RCTRL: return Key::RightCtrl;
        case SDLK_PAGEUP: return Key::PageUp;
        case SDLK_PAGEDOWN: return Key::PageDown;
        default: return Key::None;
    }
}

void SdlInputDevices::SetAxis(const char* name, float value, float& last) {
    // Changes under 0.001 are dropped, except a return to exactly 0: without that, an axis last
    // sent as 0.0005 would never come to rest.
    if (std::abs(value - last) < 1e-3f && !(value == 0.0f && last != 0.0f)) return;
    last = value;
    input_.Queue(InputEvent::AxisSet(name, value));
}

// Gives a finger the lowest free pointer id and keeps it until the finger lifts. Only a touch-down
// allocates, so a move or lift of an unknown finger yields -1 and is ignored, as is a new finger
// when every id is taken.
int SdlInputDevices::FingerPointer(std::int64_t finger, bool allocate) {
    if (const auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
    if (!allocate) return -1;
    for (int id = kFirstFingerPointer; id <= kMaxFingers; ++id) {
        const bool taken =
            std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second == id; });
        if (!taken) {
            fingers_[finger] = id;
            return id;
        }
    }
    return -1;
}

void SdlInputDevices::HandleFinger(const SDL_Event& event, glm::vec2 drawableSize) {
    const SDL_TouchFingerEvent& touch = event.tfinger;
    // SDL gives touches as fractions of the window with y down, hence the flip.
    const glm::vec2 position(touch.x * drawableSize.x, (1.0f - touch.y) * drawableSize.y);
    const int id = FingerPointer(touch.fingerId, event.type == SDL_FINGERDOWN);
    if (id < 0) return;
    if (event.type == SDL_FINGERDOWN) {
        input_.Queue(InputEvent::PointerDown(id, position));
    } else if (event.type == SDL_FINGERMOTION) {
        input_.Queue(InputEvent::PointerMove(id, position));
    } else {
        input_.Queue(InputEvent::PointerUp(id, position));
        // Erased only after the up event has been queued with its id; the id is then free for the
        // next finger.
        fingers_.erase(touch.fingerId);
    }
}

void SdlInputDevices::HandleMouse(const SDL_Event& event, glm::vec2 windowSize, glm::vec2 drawableSize) {
    // Mouse positions come in window units, which differ from pixels on a high-density display.
    // With an 800x600 window and 1600x1200 pixels, a click at (100, 50) becomes (200, 1100). The
    // lower bound of 1 avoids dividing by a zero size.
    const glm::vec2 scale = drawableSize / glm::max(windowSize, glm::vec2(1.0f));
    const auto toScreen = [&](int x, int y) {
        return glm::vec2(static_cast<float>(x) * scale.x, drawableSize.y - static_cast<float>(y) * scale.y);
    };
    if (event.type == SDL_MOUSEMOTION) {
        // SDL also reports touches as mouse events under this id; HandleFinger already covers
        // them, so passing these on would double each touch. Moves count only during a drag.
        if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return;
        input_.Queue(InputEvent::PointerMove(kMousePointer, toScreen(event.motion.x, event.motion.y)));
        return;
    }
    const SDL_MouseButtonEvent& button = event.button;
    if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT) return;
    const bool down = event.type == SDL_MOUSEBUTTONDOWN;
    // Keeps downs and ups strictly alternating for the mouse pointer.
    if (down == mouseDown_) return;
    mouseDown_ = down;
    const glm::vec2 position = toScreen(button.x, button.y);
    input_.Queue(down ? InputEvent::PointerDown(kMousePointer, position)
                      : InputEvent::PointerUp(kMousePointer, position));
}

void SdlInputDevices::HandleController(const SDL_Event& event) {
    switch (event.type) {
        // On arrival, which is a device index; on removal it is an instance id, hence the
        // different lookup.
        case SDL_CONTROLLERDEVICEADDED: SDL_GameControllerOpen(event.cdevice.which); return;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(event.cdevice.which))
                SDL_GameControllerClose(pad);
            return;
        case SDL_CONTROLLERAXISMOTION: {
            const SDL_ControllerAxisEvent& axis = event.caxis;
            if (axis.axis == SDL_CONTROLLER_AXIS_LEFTX) SetAxis("Horizontal", StickValue(axis.value), horizontal_);
            if (axis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT) leftTrigger_ = TriggerValue(axis.value);
            if (axis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) rightTrigger_ = TriggerValue(axis.value);
            if (axis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
                // Both triggers share one axis, so each event needs the other's remembered value:
                // right 1.0 and left 0.25 give 0.75.
                SetAxis("Vertical", rightTrigger_ - leftTrigger_, vertical_);
            }
            if (axis.axis == SDL_CONTROLLER_AXIS_RIGHTX) {
                tiltStick_ = StickValue(axis.value);
                tiltUsed_ = tiltUsed_ || tiltStick_ != 0.0f;
            }
            return;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
            const Uint8 button = event.cbutton.button;
            if (button == SDL_CONTROLLER_BUTTON_BACK || button == SDL_CONTROLLER_BUTTON_START) {
                input_.Queue(down ? InputEvent::BackDown() : InputEvent::BackUp());
            } else if (const char* name = ControllerButtonName(button)) {
                input_.Queue(down ? InputEvent::ButtonDown(name) : InputEvent::ButtonUp(name));
            }
            return;
        }
        default: return;
    }
}

void SdlInputDevices::Handle(const SDL_Event& event, glm::vec2 windowSize, glm::vec2 drawableSize) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key makes SDL send repeated downs, which would be queued again and counted
            // again for tilt.
            if (event.key.repeat) return;
            const bool down = event.type == SDL_KEYDOWN;
            const SDL_Keycode code = event.key.keysym.sym;
            if (code == SDLK_q || code == SDLK_e) {
                // E adds 1 and Q subtracts 1, and a release undoes its press, so both held cancel
                // out. Both keys still go on as ordinary key events below.
                tiltKeys_ += (code == SDLK_e ? 1 : -1) * (down ? 1 : -1);
                tiltKeys_ = std::clamp(tiltKeys_, -1, 1);
                tiltUsed_ = true;
            }
            const Key key = KeyFromSdl(code);
            if (key != Key::None) input_.Queue(down ? InputEvent::KeyDown(key) : InputEvent::KeyUp(key));
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: HandleMouse(event, windowSize, drawableSize); return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: HandleFinger(event, drawableSize); return;
        default: HandleController(event); return;
    }
}

void SdlInputDevices::Update(float seconds) {
    // No tilt is queued until Q, E or the right stick has been used; the flag then stays set, so
    // the return to level is sent as well.
    if (!tiltUsed_) return;
    const float target = std::clamp(static_cast<float>(tiltKeys_) * kKeyTilt + tiltStick_ * kKeyTilt, -1.0f, 1.0f);
    const float step = kTiltRatePerSecond * std::max(seconds, 0.0f);
    // Limits the change per call: at 60 updates a second the step is about 0.067, so a held key
    // reaches 0.8 in 12 updates.
    tilt_ += std::clamp(target - tilt_, -step, step);
    // Compared with the last value sent, not the last one computed, so slow drift adds up until it
    // is reported.
    if (std::abs(tilt_ - sentTilt_) < 2e-3f) return;
    sentTilt_ = tilt_;
    // The z part completes a vector of length 1: a tilt of 0.8 gives z = -0.6. The inner max keeps
    // rounding from passing a negative number to the root.
    input_.Queue(InputEvent::Tilt({tilt_, 0.0f, -std::sqrt(std::max(0.0f, 1.0f - tilt_ * tilt_))}));
}

}  // namespace gf
