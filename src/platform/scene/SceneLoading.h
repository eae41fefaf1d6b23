#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace gf {

class World;

/// Handed to a scene builder. A builder may create objects directly, or split its work into
/// steps so an asynchronous load spreads it over frames and reports progress between them.
class SceneLoadContext {
public:
    SceneLoadContext(World& world, int index) : world_(world), index_(index) {}
    World& GetWorld() const { return world_; }
    int SceneIndex() const { return index_; }
    void AddStep(std::function<void()> step) { steps_.push_back(std::move(step)); }

private:
    friend class World;
    World& world_;
    int index_;
    std::vector<std::function<void()>> steps_;
};

using SceneBuilder = std::function<void(SceneLoadContext&)>;

/// Progress of an asynchronous load, from 0 to 1; done once the new scene is running.
struct SceneLoadProgress {
    float progress = 0.0f;
    bool done = false;
};

}  // namespace gf
