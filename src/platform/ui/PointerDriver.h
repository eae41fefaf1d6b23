#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gf {

class World;

/// Presses and releases widgets by object path through real pointer events, as a finger
/// would: the events go into the world's Input queue at the centre of the widget's screen
/// rectangle and take effect at the next frame. Tests and the headless autopilot use it.
/// Each press takes its own pointer id from the Input service (1000 up, clear of the mouse and
/// real fingers, and unique among every driver of the world), so several widgets can be held at
/// once, by one driver or by several.
class PointerDriver {
public:
    explicit PointerDriver(World& world) : world_(world) {}

    /// Puts a pointer down on the widget at `path` ("Canvas/Dashboard/Throttle"). False, with
    /// nothing queued, when there is no Input service, no active object at that path, the object
    /// is on no canvas, or this driver already holds it.
    bool Press(std::string_view path);
    /// Lifts the pointer this driver put down on `path`, at the widget's current centre.
    /// False when the driver holds nothing there.
    bool Release(std::string_view path);
    /// Press and release within one frame.
    bool Click(std::string_view path) { return Press(path) && Release(path); }

    bool IsHolding(std::string_view path) const;
    /// Keeps a free slot for `path`, so pressing it later allocates nothing.
    void Prepare(std::string_view path);

private:
    /// A widget this driver holds, or a free slot (no pointer) kept for its memory.
    struct Hold {
        std::string path;
        int pointerId = -1;
    };
    Hold* Holding(std::string_view path);

    World& world_;
    std::vector<Hold> holds_;
};

}  // namespace gf
