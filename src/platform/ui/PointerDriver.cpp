/*
 * Presses and releases widgets by path through synthetic pointer events. Press finds the widget's
 * centre, takes a new pointer id and records it in a Hold; Release looks that Hold up, queues the
 * matching up event and frees the slot by setting its id to -1. Slots are not erased, so later
 * presses can reuse them.
 */
#include "platform/ui/PointerDriver.h"

#include <algorithm>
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

bool PointerDriver::IsHolding(std::string_view path) const {
    return std::any_of(holds_.begin(), holds_.end(), [&](const Hold& h) { return h.pointerId >= 0 && h.path == path; });
}

PointerDriver::Hold* PointerDriver::Holding(std::string_view path) {
    auto it = std::find_if(holds_.begin(), holds_.end(), [&](const Hold& h) { return h.pointerId >= 0 && h.path == path; });
    // The result points into holds_, so it is good only until a slot is added.
    return it == holds_.end() ? nullptr : &*it;
}

void PointerDriver::Prepare(std::string_view path) {
    // A slot with this path counts whether held or free, so repeated calls add nothing.
    const bool kept = std::any_of(holds_.begin(), holds_.end(), [&](const Hold& h) { return h.path == path; });
    if (!kept) holds_.push_back({std::string(path), -1});
}

bool PointerDriver::Press(std::string_view path) {
    Input* input = world_.GetService<Input>();
    // Checked before anything is queued, so a path has at most one live pointer per driver.
    if (!input || IsHolding(path)) return false;
    const auto centre = CentreOf(world_, path);
    if (!centre) {
        LogWarning("PointerDriver: no active widget at \"" + std::string(path) + "\"");
        return false;
    }
    const int id = input->NewSyntheticPointerId();
    input->Queue(InputEvent::PointerDown(id, *centre));
    // A free slot, preferably the one this path had, is reused with its memory.
    auto slot = std::find_if(holds_.begin(), holds_.end(), [&](const Hold& h) { return h.pointerId < 0 && h.path == path; });
    // Failing that, the first free slot is taken over, even one prepared for another path.
    if (slot == holds_.end()) slot = std::find_if(holds_.begin(), holds_.end(), [](const Hold& h) { return h.pointerId < 0; });
    if (slot == holds_.end()) slot = holds_.emplace(holds_.end());
    slot->path = path;
    slot->pointerId = id;
    return true;
}

bool PointerDriver::Release(std::string_view path) {
    Input* input = world_.GetService<Input>();
    Hold* hold = Holding(path);
    if (!input || !hold) return false;
    // A widget that has since left the screen is released where a finger would lift: anywhere.
    const glm::vec2 at = CentreOf(world_, path).value_or(glm::vec2(-1.0f));
    input->Queue(InputEvent::PointerUp(hold->pointerId, at));
    // The path is left in place, so the next press of this widget finds the same slot and its
    // string storage.
    hold->pointerId = -1;
    return true;
}

}  // namespace gf
