#pragma once

#include <string>
#include <vector>

#include "platform/scene/World.h"

namespace gf::test {

/// A component that writes every hook it receives into a shared log as "<label>:<hook>".
class Recorder : public Component {
public:
    Recorder(std::vector<std::string>& log, std::string label) : log_(log), label_(std::move(label)) {}

    void OnCreated() override { Note("created"); }
    void OnEnabled() override { Note("enabled"); }
    void OnDisabled() override { Note("disabled"); }
    void OnStart() override { Note("start"); }
    void OnUpdate() override { Note("update"); }
    void OnAfterUpdate() override { Note("after"); }
    void OnPhysicsStep() override { Note("physics"); }
    void OnDestroyed() override { Note("destroyed"); }

    void Note(const std::string& what) { log_.push_back(label_ + ":" + what); }

private:
    std::vector<std::string>& log_;
    std::string label_;
};

/// Frames of 1/60 s, the headless runner's default.
inline void RunFrames(World& world, int frames, double dt = 1.0 / 60.0) {
    for (int i = 0; i < frames; ++i) world.RunFrame(dt);
}

}  // namespace gf::test
