/*
 * Turns queued device events into a snapshot that game code reads for one frame. BeginFrame clears
 * the last frame's edges, swaps the queue out and applies each event, keeping those that were
 * accepted; then the key axes advance from the held keys and the frame count is latched. Named
 * buttons and the back key merge a device flag with a count of held keys, so an edge appears only
 * when the combined state switches. Virtual axes and screen measures bypass the queue and take
 * effect at once.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/base/Log.h"
#include "platform/math/MathUtil.h"
#include "platform/scene/World.h"

namespace gf {
namespace {

bool Finite(float x) { return std::isfinite(x); }
bool Finite(glm::vec2 v) { return Finite(v.x) && Finite(v.y); }

// Infinity becomes 0 rather than a full push, while a finite 1.5 becomes 1.
float ClampAxis(float value) { return Finite(value) ? Clamp(value, -1.0f, 1.0f) : 0.0f; }

/// Of two axis readings, the one further from 0 (the first on a tie).
float Stronger(float a, float b) { return std::abs(b) > std::abs(a) ? b : a; }

}  // namespace

Input::Input() {
    keyAxes_.emplace_back("Horizontal", std::array{Key::Left, Key::A}, std::array{Key::Right, Key::D});
    keyAxes_.emplace_back("Vertical", std::array{Key::Down, Key::S}, std::array{Key::Up, Key::W});
    BindKey("Jump", Key::Space);
    // The queue and the list being applied swap every frame: both get room for a busy frame
    // of fingers and keys, so a frame with more events than any before does not allocate.
    for (auto* events : {&queue_, &applying_, &applied_}) events->reserve(kEventsAhead);
    pointers_.reserve(kPointersAhead);
}

// --- Events -----------------------------------------------------------------------

void Input::Queue(const InputEvent& event) { queue_.push_back(event); }

void Input::BeginFrame(World& world) {
    // Must come before the events are applied: it would otherwise wipe the edges and pointer
    // phases they have just set.
    StartFrame();
    // Events queued while these apply wait for the next frame; both lists keep their memory.
    applying_.clear();
    applying_.swap(queue_);
    for (const InputEvent& event : applying_) {
        if (Apply(event)) applied_.push_back(event);
    }
    // The axes advance after the whole batch and see only the final held keys. A key pressed and
    // released within one batch reads true from both GetKeyDown and GetKeyUp, yet is not held when
    // its axis updates.
    const float seconds = world.GetTime().UnscaledDeltaTime();
    for (KeyAxis& axis : keyAxes_) axis.Update(keysHeld_, seconds);
    latchedFrame_ = world.GetTime().FrameCount();
}

void Input::StartFrame() {
    applied_.clear();
    keysDown_.reset();
    keysUp_.reset();
    for (auto& [name, state] : buttons_) state.down = state.up = false;
    back_.down = back_.up = false;
    // An ended pointer stays for the rest of its frame so its last position can be read, and
    // leaves here. This has to precede the loop below, which would turn Ended into Stationary and
    // keep the pointer as if still down.
    std::erase_if(pointers_, [](const Pointer& p) { return p.phase == PointerPhase::Ended; });
    for (Pointer& pointer : pointers_) pointer.phase = PointerPhase::Stationary;
}

// Returns whether the event was accepted; BeginFrame records only those, so a dropped event never
// reaches AppliedThisFrame.
bool Input::Apply(const InputEvent& event) {
    switch (event.kind) {
        case InputEventKind::KeyDown: return ApplyKey(event.key, true);
        case InputEventKind::KeyUp: return ApplyKey(event.key, false);
        case InputEventKind::PointerDown:
        case InputEventKind::PointerMove:
        case InputEventKind::PointerUp: return ApplyPointer(event);
        case InputEventKind::ButtonDown: return ApplyButton(event.name, true);
        case InputEventKind::ButtonUp: return ApplyButton(event.name, false);
        case InputEventKind::Tilt: return ApplyTilt(event.tilt);
        case InputEventKind::BackDown:
        case InputEventKind::BackUp: {
            const bool down = event.kind == InputEventKind::BackDown;
            if (back_.deviceHeld == down) return false;
            back_.Track([&] { back_.deviceHeld = down; });
            return true;
        }
        case InputEventKind::AxisSet: return ApplyAxis(event.name, event.value);
    }
    LogWarningOnce("input: an event of unknown kind was dropped");
    return false;
}

bool Input::ApplyKey(Key key, bool down) {
    if (!ValidKey(key)) {
        LogWarningOnce("input: a key event without a valid key was dropped");
        return false;
    }
    const std::size_t index = KeyIndex(key);
    // Besides dropping key repeats, this keeps the held-key counts balanced: a second press
    // without a release would add 1 again, and the single release that follows would leave the
    // button stuck at 1.
    if (keysHeld_[index] == down) return false;
    keysHeld_[index] = down;
    (down ? keysDown_ : keysUp_)[index] = true;
    CountHeldKey(key, down ? 1 : -1);
    return true;
}

// The count lets several keys share a button. With two keys bound, pressing both takes it 0, 1, 2
// and gives one down edge at the first; releasing them takes it 2, 1, 0 and gives one up edge at
// the last.
void Input::CountHeldKey(Key key, int delta) {
    for (auto& [button, keys] : keyBindings_) {
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) continue;
        HeldState& state = buttons_[button];
        state.Track([&] { state.keysHeld += delta; });
    }
    if (key == Key::Escape) back_.Track([&] { back_.keysHeld += delta; });
}

bool Input::ApplyPointer(const InputEvent& event) {
    if (!Finite(event.position)) {
        LogWarningOnce("input: a pointer event with a non-finite position was dropped");
        return false;
    }
    auto it =
        std::find_if(pointers_.begin(), pointers_.end(), [&](const Pointer& p) { return p.id == event.pointerId; });
    // A pointer that ended this frame is still listed but counts as unknown, so a late move or a
    // second release for its id is dropped, while a new press is accepted.
    const bool known = it != pointers_.end() && it->phase != PointerPhase::Ended;
    switch (event.kind) {
        case InputEventKind::PointerDown:
            if (known) return false;
            if (it != pointers_.end()) pointers_.erase(it);  // went up and down again within the frame
            pointers_.push_back({event.pointerId, event.position, PointerPhase::Began});
            return true;
        case InputEventKind::PointerMove:
            if (!known) return false;
            it->position = event.position;
            // A move in the frame of the press updates the position but leaves Began in place, so
            // readers still see the press.
            if (it->phase != PointerPhase::Began) it->phase = PointerPhase::Moved;
            return true;
        default:
            if (!known) return false;
            it->position = event.position;
            // Replaces Began too: a tap that starts and finishes within one batch is read as Ended
            // only.
            it->phase = PointerPhase::Ended;
            return true;
    }
}

bool Input::ApplyButton(const std::string& name, bool down) {
    if (name.empty()) return false;
    HeldState& state = buttons_[name];
    if (state.deviceHeld == down) return false;
    // If a bound key already holds the button, the device flag still changes and the event counts
    // as applied, but Held() does not switch and no edge is recorded.
    state.Track([&] { state.deviceHeld = down; });
    return true;
}

bool Input::ApplyAxis(const std::string& name, float value) {
    if (name.empty() || !Finite(value)) {
        LogWarningOnce("input: an axis event without a name or with a non-finite value was dropped");
        return false;
    }
    // Unlike keys and buttons, a value equal to the current one is still accepted and recorded.
    axes_[name].device = ClampAxis(value);
    return true;
}

bool Input::ApplyTilt(const glm::vec3& tilt) {
    if (!Finite(tilt)) {
        LogWarningOnce("input: a tilt event with a non-finite reading was dropped");
        return false;
    }
    tilt_ = tilt;
    hasTilt_ = true;
    return true;
}

// --- Reading ----------------------------------------------------------------------

float Input::GetAxis(std::string_view name) const {
    float value = 0.0f;
    for (const KeyAxis& axis : keyAxes_) {
        if (axis.Name() == name) value = axis.Value();
    }
    if (auto it = axes_.find(name); it != axes_.end()) {
        // With a key ramp of 0.4, a device value of -0.7 and a virtual value of 0.7, the inner
        // call picks -0.7 and the outer tie keeps it, so the device wins over the virtual stick.
        value = Stronger(Stronger(value, it->second.device), it->second.virtualValue);
    }
    return value;
}

void Input::SetVirtualAxis(std::string_view name, float value) {
    // Looks up by view first, so a string is built only when the name is new.
    auto it = axes_.find(name);
    if (it == axes_.end()) it = axes_.emplace(std::string(name), Axis{}).first;
    it->second.virtualValue = ClampAxis(value);
}

bool Input::GetButton(std::string_view name) const {
    auto it = buttons_.find(name);
    return it != buttons_.end() && it->second.Held();
}

bool Input::GetButtonDown(std::string_view name) const {
    auto it = buttons_.find(name);
    return it != buttons_.end() && it->second.down;
}

bool Input::GetButtonUp(std::string_view name) const {
    auto it = buttons_.find(name);
    return it != buttons_.end() && it->second.up;
}

// Binding the same key twice is ignored, since one press must count once. Binding a key that is
// already held makes GetButton true at once but records no down edge, because the count is raised
// outside Track.
void Input::BindKey(const std::string& button, Key key) {
    if (!ValidKey(key) || button.empty()) return;
    std::vector<Key>& keys = keyBindings_[button];
    if (std::find(keys.begin(), keys.end(), key) != keys.end()) return;
    keys.push_back(key);
    // A key already held holds the button from now on, so its release balances the count.
    if (keysHeld_[KeyIndex(key)]) buttons_[button].keysHeld++;
}

Key Input::NamedKey(std::string_view name) {
    if (auto key = KeyFromName(name)) return *key;
    LogWarningOnce("input: unknown key name \"" + std::string(name) + "\"");
    // None fails ValidKey, which is how the name overloads of GetKey come to read false for an
    // unknown name.
    return Key::None;
}

Pointer Input::GetPointer(int index) const {
    if (index < 0 || index >= PointerCount()) {
        ReportMisuse("Input::GetPointer: index " + std::to_string(index) + " out of range");
        return {};
    }
    return pointers_[static_cast<std::size_t>(index)];
}

// The result points into the pointer list, which the next BeginFrame may erase from or add to, so
// don't keep it across frames. Pointers that ended this frame are found too.
const Pointer* Input::FindPointer(int pointerId) const {
    auto it = std::find_if(pointers_.begin(), pointers_.end(), [&](const Pointer& p) { return p.id == pointerId; });
    return it == pointers_.end() ? nullptr : &*it;
}

glm::vec3 Input::Tilt() const {
    if (hasTilt_) return tilt_;
    return {GetAxis("Horizontal"), 0.0f, -1.0f};
}

void Input::SetScreenSize(glm::vec2 pixels) {
    // A non-finite size is ignored whole and the previous size stays.
    if (!Finite(pixels)) return;
    screenSize_ = glm::max(pixels, glm::vec2(1.0f));
}

Rect Input::SafeArea() const {
    const glm::vec2 low(safeInsets_.x, safeInsets_.y);
    const glm::vec2 high = screenSize_ - glm::vec2(safeInsets_.z, safeInsets_.w);
    // Keeps the low corner at least a pixel inside the far edges, so oversized insets still leave
    // an area. On a screen 100 wide with insets of 80 left and 50 right, low is 80 and high is 50;
    // min stays 80 and the high edge is raised to 81.
    const glm::vec2 min = glm::min(low, screenSize_ - glm::vec2(1.0f));
    return {min, glm::max(high, min + glm::vec2(1.0f))};
}

void Input::SetSafeAreaInsets(glm::vec4 leftBottomRightTop) {
    for (int i = 0; i < 4; ++i) {
        const float inset = leftBottomRightTop[i];
        // Each inset is corrected alone, so one bad value does not discard the other three.
        safeInsets_[i] = Finite(inset) ? std::max(inset, 0.0f) : 0.0f;
    }
}

}  // namespace gf
