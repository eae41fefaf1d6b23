#include "platform/ui/PointerDriver.h"

#include <optional>

#include <glm/glm.hpp>

#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/World.h"
#include "platform/ui/UiLayout.h"

namespace gf {
namespace {

/// Screen centre of the active object at `path`, if it is on a canvas.
std::optional<glm::vec2> CentreOf(const World& world, std::string_view path) {
    const SceneObject* object = world.FindPath(path);
    if (!object || !object->ActiveInHierarchy()) return std::nullopt;
    const auto rect = ScreenRectOf(*object, ScreenSizeOf(world));
    if (!rect) return std::nullopt;
    return rect->Center();
}

}  // namespace

bool PointerDriver::Press(std::string_view path) {
    Input* input = world_.GetService<Input>();
    if (!input || held_.contains(path)) return false;
    const auto centre = CentreOf(world_, path);
    if (!centre) {
        LogWarning("PointerDriver: no active widget at \"" + std::string(path) + "\"");
        return false;
    }
    const int id = input->NewSyntheticPointerId();
    input->Queue(InputEvent::PointerDown(id, *centre));
    held_.emplace(std::string(path), id);
    return true;
}

bool PointerDriver::Release(std::string_view path) {
    Input* input = world_.GetService<Input>();
    auto it = held_.find(path);
    if (!input || it == held_.end()) return false;
    // A widget that has since left the screen is released where a finger would lift: anywhere.
    const glm::vec2 at = CentreOf(world_, path).value_or(glm::vec2(-1.0f));
    input->Queue(InputEvent::PointerUp(it->second, at));
    held_.erase(it);
    return true;
}

}  // namespace gf
