#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/input/InputEvent.h"
#include "platform/input/Key.h"
#include "platform/input/KeyAxis.h"
#include "platform/input/Pointer.h"
#include "platform/scene/WorldService.h"
#include "platform/ui/Rect.h"

namespace gf {

/// The input state game code reads during a frame: named axes and buttons, keys, pointers,
/// tilt, the back key and the screen size.
///
/// Hosts queue InputEvents at any time; BeginFrame (step 1 of the frame) applies everything
/// queued so far, in order, so that "pressed this frame" and "released this frame" stay the same
/// for the whole frame and clear at the next one. Events that change nothing (a key repeat, a
/// release of a key that is not held, a move of an unknown pointer, a non-finite number) are
/// dropped and do not appear in AppliedThisFrame().
///
/// Defaults: "Horizontal" from Left/Right and A/D, "Vertical" from Down/Up and S/W, both ramped
/// (see KeyAxis) on unscaled frame time so menus respond while the game is paused; button "Jump"
/// on Space; the back key on Escape; screen 1280×720.
class Input : public WorldService {
public:
    static constexpr glm::vec2 kDefaultScreenSize{1280.0f, 720.0f};

    Input();

    // --- Events -------------------------------------------------------------------
    /// Adds an event for the next BeginFrame.
    void Queue(const InputEvent& event);
    void BeginFrame(World& world) override;
    /// The events BeginFrame applied this frame, in order: what a recorder writes with the frame time.
    const std::vector<InputEvent>& AppliedThisFrame() const { return applied_; }
    /// Frame count of the world at the last BeginFrame (-1 before the first), so services that
    /// read the applied events can check that input ran first.
    std::int64_t LatchedFrame() const { return latchedFrame_; }

    // --- Axes ---------------------------------------------------------------------
    /// The value in [-1, 1] of the named axis: whichever of its key ramp, its device value
    /// (AxisSet events) and its virtual value (SetVirtualAxis) is furthest from 0. An axis
    /// nothing has set reads 0.
    float GetAxis(std::string_view name) const;
    /// Sets an on-screen stick's value at once (clamped to [-1, 1]; non-finite reads 0). It
    /// stays until set again.
    void SetVirtualAxis(std::string_view name, float value);

    // --- Named buttons ------------------------------------------------------------
    /// Held by a device (ButtonDown/ButtonUp events) or by any key bound to it. Unknown names read false.
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;
    /// Makes `key` hold the named button too ("Jump" is bound to Space from the start).
    void BindKey(const std::string& button, Key key);

    // --- Keys ---------------------------------------------------------------------
    bool GetKey(Key key) const { return ValidKey(key) && keysHeld_[KeyIndex(key)]; }
    bool GetKeyDown(Key key) const { return ValidKey(key) && keysDown_[KeyIndex(key)]; }
    bool GetKeyUp(Key key) const { return ValidKey(key) && keysUp_[KeyIndex(key)]; }
    /// By key name (see KeyName); an unknown name reads false and is reported once.
    bool GetKey(std::string_view keyName) const { return GetKey(NamedKey(keyName)); }
    bool GetKeyDown(std::string_view keyName) const { return GetKeyDown(NamedKey(keyName)); }
    bool GetKeyUp(std::string_view keyName) const { return GetKeyUp(NamedKey(keyName)); }

    // --- Pointers -----------------------------------------------------------------
    /// Pointers down this frame, including those that ended this frame, in the order they went down.
    int PointerCount() const { return static_cast<int>(pointers_.size()); }
    /// The pointer at `index` (0 ≤ index < PointerCount()); out of range is misuse and reads an
    /// ended pointer with id -1.
    Pointer GetPointer(int index) const;
    /// The pointer with this id, or null.
    const Pointer* FindPointer(int pointerId) const;
    /// Synthetic pointers (tests, the autopilot) start here, clear of the mouse and real fingers.
    static constexpr int kFirstSyntheticPointerId = 1000;
    /// A pointer id no other synthetic pointer of this world has used.
    int NewSyntheticPointerId() { return nextSyntheticPointerId_++; }

    // --- Tilt and the back key ------------------------------------------------------
    /// Accelerometer reading in units of gravity. Until a device has reported one (desktop),
    /// it is emulated: x follows the "Horizontal" axis, y 0, z -1 (lying face up).
    glm::vec3 Tilt() const;
    bool HasTiltSensor() const { return hasTilt_; }
    /// The back key (Escape on desktop, BackDown/BackUp from a device) went down this frame.
    bool BackKeyPressed() const { return back_.down; }
    bool BackKeyHeld() const { return back_.Held(); }
    bool BackKeyReleased() const { return back_.up; }

    // --- Screen -------------------------------------------------------------------
    /// Window size in pixels, set by the host.
    glm::vec2 ScreenSize() const { return screenSize_; }
    /// Sizes below one pixel are raised to one.
    void SetScreenSize(glm::vec2 pixels);
    /// The part of the screen clear of notches, camera cut-outs and rounded corners, in
    /// pixels: the screen less the host's insets (none on a desktop), never smaller than a pixel.
    Rect SafeArea() const;
    /// Insets in pixels from the left, bottom, right and top edges; negative or non-finite
    /// values count as 0.
    void SetSafeAreaInsets(glm::vec4 leftBottomRightTop);

private:
    /// Held by any of several sources (a device, bound keys), with this frame's edges.
    struct HeldState {
        bool deviceHeld = false;
        int keysHeld = 0;
        bool down = false;
        bool up = false;

        bool Held() const { return deviceHeld || keysHeld > 0; }
        /// Runs `change` and records an edge if it switched Held().
        template <class F>
        void Track(F&& change) {
            const bool before = Held();
            change();
            down = down || (!before && Held());
            up = up || (before && !Held());
        }
    };

    struct Axis {
        float device = 0.0f;
        float virtualValue = 0.0f;
    };

    static bool ValidKey(Key key) { return key != Key::None && KeyIndex(key) < kKeyCount; }
    static Key NamedKey(std::string_view name);

    void StartFrame();
    bool Apply(const InputEvent& event);
    bool ApplyKey(Key key, bool down);
    bool ApplyPointer(const InputEvent& event);
    bool ApplyButton(const std::string& name, bool down);
    bool ApplyAxis(const std::string& name, float value);
    bool ApplyTilt(const glm::vec3& tilt);
    /// Adds `delta` to the held-key count of every button bound to `key`, and of the back key for Escape.
    void CountHeldKey(Key key, int delta);

    static constexpr std::size_t kEventsAhead = 64;
    /// Room for every finger of two hands and a few synthetic pointers.
    static constexpr std::size_t kPointersAhead = 16;
    std::vector<InputEvent> queue_;
    std::vector<InputEvent> applying_;
    std::vector<InputEvent> applied_;
    std::int64_t latchedFrame_ = -1;

    KeySet keysHeld_;
    KeySet keysDown_;
    KeySet keysUp_;
    std::vector<KeyAxis> keyAxes_;
    std::map<std::string, Axis, std::less<>> axes_;
    std::map<std::string, HeldState, std::less<>> buttons_;
    std::map<std::string, std::vector<Key>, std::less<>> keyBindings_;
    HeldState back_;
    std::vector<Pointer> pointers_;
    glm::vec3 tilt_{0.0f, 0.0f, -1.0f};
    bool hasTilt_ = false;
    glm::vec2 screenSize_ = kDefaultScreenSize;
    glm::vec4 safeInsets_{0.0f};
    int nextSyntheticPointerId_ = kFirstSyntheticPointerId;
};

}  // namespace gf
