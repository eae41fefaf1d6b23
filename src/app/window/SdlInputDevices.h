#pragma once

#include <cstdint>
#include <map>

#include <glm/vec2.hpp>

#include "platform/input/Key.h"

union SDL_Event;

namespace gf {

class Input;

/// Turns SDL's keyboard, mouse, touch and game-controller events into InputEvents queued on
/// the world's Input service, in screen pixels of the GL drawable (origin bottom-left).
///  - Keys map to Key (unmapped keys are dropped); Escape is the back key.
///  - The left mouse button is pointer 0; touch fingers take ids from 1 up (below the
///    PointerDriver's range), each its own pointer; SDL's touch-made mouse events are ignored.
///  - A game controller: left stick x sets "Horizontal", right trigger minus left trigger
///    "Vertical"; B "Handbrake", X "Boost", A and the right shoulder "Fire", Y "Camera";
///    Back and Start are the back key.
///  - Tilt is emulated with held Q / E or the controller's right stick: once used, Tilt
///    events follow it smoothly (before that, Input emulates tilt from "Horizontal").
class SdlInputDevices {
public:
    static constexpr int kMousePointer = 0;
    static constexpr int kFirstFingerPointer = 1;

    explicit SdlInputDevices(Input& input);
    ~SdlInputDevices();
    SdlInputDevices(const SdlInputDevices&) = delete;
    SdlInputDevices& operator=(const SdlInputDevices&) = delete;

    /// Queues what `event` means for the game; other events are ignored. `windowSize` is in
    /// SDL window coordinates (mouse events), `drawableSize` in pixels.
    void Handle(const SDL_Event& event, glm::vec2 windowSize, glm::vec2 drawableSize);
    /// Advances the emulated tilt by `seconds` of real time.
    void Update(float seconds);

    /// Our key for an SDL keycode, or Key::None.
    static Key KeyFromSdl(std::int32_t keycode);

private:
    void HandleController(const SDL_Event& event);
    void HandleFinger(const SDL_Event& event, glm::vec2 drawableSize);
    void HandleMouse(const SDL_Event& event, glm::vec2 windowSize, glm::vec2 drawableSize);
    void SetAxis(const char* name, float value, float& last);
    int FingerPointer(std::int64_t finger, bool allocate);

    Input& input_;
    std::map<std::int64_t, int> fingers_;
    bool mouseDown_ = false;
    float horizontal_ = 0.0f;
    float vertical_ = 0.0f;
    float leftTrigger_ = 0.0f;
    float rightTrigger_ = 0.0f;
    float tiltStick_ = 0.0f;
    int tiltKeys_ = 0;  // +1 E held, -1 Q held
    bool tiltUsed_ = false;
    float tilt_ = 0.0f;
    float sentTilt_ = 2.0f;  // nothing sent yet
};

}  // namespace gf
